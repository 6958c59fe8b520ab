#include "engine/core/Random.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {

RandomStream& Engine() {
  static RandomStream g(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return g;
}

}  // namespace

void RandomStream::Seed(uint32_t seed) {
  // xorshift spreads a small difference in its state only slowly: seeded with the number itself,
  // seeds 1, 2, 3... began with near-equal streams (the same tile column for rows on end).
  // splitmix64 scatters every bit of the seed over the whole state first.
  uint64_t s = seed;
  const auto next = [&s] {
    uint64_t r = (s += 0x9E3779B97F4A7C15ull);
    r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
    r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
    return r ^ (r >> 31);
  };
  const uint64_t a = next(), b = next();
  x_ = static_cast<uint32_t>(a);
  y_ = static_cast<uint32_t>(a >> 32);
  z_ = static_cast<uint32_t>(b);
  w_ = static_cast<uint32_t>(b >> 32);
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // the one state xorshift never leaves
}

uint32_t RandomStream::NextUInt() {
  const uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

int32_t RandomStream::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int32_t>(min + static_cast<int64_t>(NextUInt() % span));
}

void Random::InitState(uint32_t seed) { Engine().Seed(seed); }
uint32_t Random::NextUInt() { return Engine().NextUInt(); }

float Random::value() {
  // 23 bits over 2^23 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int32_t Random::Range(int32_t min, int32_t max) { return Engine().Range(min, max); }

Vec2 Random::insideUnitCircle() {
  for (;;) {
    // Points in the square but outside the circle are redrawn, so a call consumes a varying number
    // of values.
    Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (Vec2::Dot(p, p) <= 1.f) return p;
  }
}

SystemRandom::SystemRandom() {
  static std::atomic<uint64_t> counter{0};
  std::random_device rd;
  const uint64_t mix = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                       static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
                       (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  gen_.seed(mix);
}

int32_t SystemRandom::Next(int32_t maxExclusive) { return Next(0, maxExclusive); }

int32_t SystemRandom::Next(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int32_t>(d(gen_));
}

double SystemRandom::NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

}  // namespace engine
