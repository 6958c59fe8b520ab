#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// One seedable xorshift128 stream of the engine's random source. The global source is one of
// these; a run of the game deals its tiles from a stream of its own, so its seed alone decides
// its grid, whatever else draws from the global source meanwhile.
class RandomStream {
 public:
  explicit RandomStream(uint32_t seed = 0) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  // Uniform int in [min, max); returns min when the range is empty.
  int32_t Range(int32_t min, int32_t max);

 private:
  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

// The engine's random source: one global, seedable xorshift128 stream.
class Random {
 public:
  static void InitState(uint32_t seed);
  static uint32_t NextUInt();
  // Uniform in [0, 1], both ends possible.
  static float value();
  // Uniform float in [min, max], both ends possible.
  static float Range(float min, float max);
  // Uniform int in [min, max); returns min when the range is empty.
  static int32_t Range(int32_t min, int32_t max);
  static Vec2 insideUnitCircle();
};

// The base library's generator: each instance is freshly and independently seeded.
class SystemRandom {
 public:
  SystemRandom();
  explicit SystemRandom(uint64_t seed) : gen_(seed) {}
  // Uniform int in [0, maxExclusive).
  int32_t Next(int32_t maxExclusive);
  // Uniform int in [min, maxExclusive).
  int32_t Next(int32_t min, int32_t maxExclusive);
  // Uniform in [0, 1).
  double NextDouble();

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
