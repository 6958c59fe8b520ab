#pragma once
// The manager's record of one tween or sequence, shared by the manager (Tweens.cpp) and the
// handles (Tween.cpp). Internal to the tween folder: game code goes through the handles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace tween_detail {

enum Kind : uint8_t { kValue, kPunch, kSequence, kCall };

enum Flag : uint16_t {
  kPlaying = 1 << 0,
  kBackwards = 1 << 1,
  kCaptured = 1 << 2,  // start (and end) values are known
  kStarted = 1 << 3,   // has left its delay once
  kComplete = 1 << 4,  // sits at its end
  kAutoKill = 1 << 5,
  kUnscaled = 1 << 6,
  kRelative = 1 << 7,
  kNested = 1 << 8,
  kDead = 1 << 9,
};

constexpr uint32_t kNoParent = std::numeric_limits<uint32_t>::max();
// Frame times are floats summed into doubles; a play head this close to an end counts as there,
// so that e.g. three frames of 0.1 s finish a 0.3 s tween on the third frame.
constexpr double kEps = 1e-5;
constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace tween_detail

struct Tweens::Item {
  double start = 0;
  uint32_t id = tween_detail::kNoParent;  // a nested tween, or none for a callback
  std::function<void()> call;
};

struct Tweens::Extra {
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onRewind, onKill;
  std::function<void(float*)> get;
  std::function<void(const float*)> set;
  std::vector<Item> items;  // sequences: sorted by start, insertion order within a start
  double lastStart = 0;
};

struct Tweens::Entry {
  uint32_t id = 0;
  uint32_t parent = tween_detail::kNoParent;
  uint32_t serial = 0;  // bumped by every move of the play head, so an outer move sees it was overtaken
  uint16_t flags = tween_detail::kPlaying | tween_detail::kAutoKill;
  uint8_t kind = tween_detail::kValue;
  uint8_t n = 0;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int16_t vibrato = 10;
  int32_t loops = 1;  // −1: for ever
  float delay = 0;
  float overshoot = kDefaultOvershoot;
  float elasticity = 1;
  double duration = 0;     // one cycle; a sequence's timeline
  double invDuration = 0;  // tweens: 1 / duration, 0 for none
  double position = 0;     // play head: delay plus every cycle
  float from[4] = {};
  float to[4] = {};  // the end value, or the punch
  void* obj = nullptr;
  void (*get)(void*, float*) = nullptr;
  void (*set)(void*, const float*) = nullptr;
  const Object* target = nullptr;
  std::shared_ptr<LifeToken> token;
  std::unique_ptr<Extra> extra;
  mutable int64_t cycle = 0;  // the cycle of the last move

  bool IsTargetDead() const { return token && !token->alive; }
  double Total() const { return loops < 0 ? tween_detail::kForever : delay + duration * loops; }
  // Where `p` falls: the cycle, the time into it, and whether that is the very end.
  bool Where(double p, int64_t& loop, double& local) const {
    const double t = std::max(0.0, p - delay);
    if (duration <= 0) {
      loop = loops > 0 ? loops - 1 : 0;
      local = 0;
      return true;
    }
    if (loops >= 0 && t >= duration * loops - tween_detail::kEps) {
      loop = loops - 1;
      local = duration;
      return true;
    }
    // Most moves stay in the cycle of the last one; that skips a division and a floor.
    const double base = static_cast<double>(cycle) * duration;
    if (t >= base && t < base + duration) {
      loop = cycle;
      local = t - base;
      return false;
    }
    loop = static_cast<int64_t>(std::floor(t / duration));
    local = std::min(t - static_cast<double>(loop) * duration, duration);
    cycle = loop;
    return false;
  }
  bool IsYoyo() const { return loopType == LoopType::Yoyo; }
};

// Inline: every handle call resolves its slot first.
inline Tweens::Entry& Tweens::At(uint32_t id) { return entries_[slots_[id].dense]; }

inline Tweens::Entry* Tweens::Resolve(uint32_t id, uint32_t gen) {
  if (gen == 0 || id >= slots_.size() || slots_[id].gen != gen) return nullptr;
  return &At(id);
}

inline const Tweens::Entry* Tweens::Resolve(uint32_t id, uint32_t gen) const {
  if (gen == 0 || id >= slots_.size() || slots_[id].gen != gen) return nullptr;
  return &entries_[slots_[id].dense];
}

inline Tweens::Extra& Tweens::ExtraOf(Entry& e) {
  if (!e.extra) e.extra = std::make_unique<Extra>();
  return *e.extra;
}

}  // namespace engine
