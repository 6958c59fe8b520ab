#pragma once
// Handles to running tweens and sequences.
//
// A handle is a small value (manager, slot, generation). It never owns the animation: once the
// tween finishes, is killed or loses its target, every call on the handle is a no-op and
// IsActive() reads false, so keeping a handle around is always safe.
//
// Setters return the handle, so settings chain:
//   TweenScale(t, {1.2f, 1.2f, 1}, 0.2f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
#include <cstdint>
#include <functional>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Tweens;
class Tween;
class Sequence;

// What happens at the end of one cycle of a looping tween: jump back to the start, or run the
// cycle the other way.
enum class LoopType : unsigned char { Restart, Yoyo };

template <>
struct EnumTraits<LoopType> {
  static constexpr std::array<EnumMember<LoopType>, 2> members{{
      {LoopType::Restart, "Restart"},
      {LoopType::Yoyo, "Yoyo"},
  }};
};

// How a value type is taken apart into at most four floats and put together again. Specialise
// it to tween your own types.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr int N = 1;
  static void Pack(float v, float* o) { o[0] = v; }
  static float Unpack(const float* v) { return v[0]; }
};
template <>
struct TweenValue<double> {
  static constexpr int N = 1;
  static void Pack(double v, float* o) { o[0] = static_cast<float>(v); }
  static double Unpack(const float* v) { return v[0]; }
};
// Whole numbers are rounded to the nearest, so a counter shows only whole steps.
template <>
struct TweenValue<int> {
  static constexpr int N = 1;
  static void Pack(int v, float* o) { o[0] = static_cast<float>(v); }
  static int Unpack(const float* v) { return static_cast<int>(std::lround(v[0])); }
};
template <>
struct TweenValue<Vec2> {
  static constexpr int N = 2;
  static void Pack(Vec2 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
  }
  static Vec2 Unpack(const float* v) { return {v[0], v[1]}; }
};
template <>
struct TweenValue<Vec3> {
  static constexpr int N = 3;
  static void Pack(Vec3 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.z;
  }
  static Vec3 Unpack(const float* v) { return {v[0], v[1], v[2]}; }
};
template <>
struct TweenValue<Color> {
  static constexpr int N = 4;
  static void Pack(Color c, float* o) {
    o[0] = c.r;
    o[1] = c.g;
    o[2] = c.b;
    o[3] = c.a;
  }
  static Color Unpack(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

// Settings, callbacks, control and queries shared by tweens and sequences. `Self` is the handle
// type the chaining setters return.
template <class Self>
class TweenHandle {
 public:
  // False for an empty handle and once the animation is finished, killed or lost its target.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

  // Settings. Timing (delay, loops) should be set before the tween goes into a sequence.
  Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
  Self SetDelay(float seconds) const;
  // `loops` cycles; −1 loops for ever.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // false: the animation stays when it finishes, paused at its end, to be replayed, played
  // backwards or rewound; it is then only gone when killed (or its target dies).
  Self SetAutoKill(bool autoKill = true) const;
  // Kill(target) finds it by this object, and it ends silently once the object is destroyed.
  Self SetTarget(const Object* target) const;
  // Advance by real (unscaled) frame time, so it runs while the game is paused by timeScale 0.
  Self SetIgnoreTimeScale(bool ignore = true) const;

  // Callbacks. Each may kill, create or control any tween, this one included.
  Self OnStart(std::function<void()> fn) const;         // the first time it leaves its delay
  Self OnUpdate(std::function<void()> fn) const;        // after every change of the value
  Self OnStepComplete(std::function<void()> fn) const;  // at the end of every loop cycle
  Self OnComplete(std::function<void()> fn) const;      // on reaching its end playing forward
  Self OnRewind(std::function<void()> fn) const;        // on reaching its start playing backward
  Self OnKill(std::function<void()> fn) const;          // when killed or auto-killed (not when its target dies)

  // Control. Tweens inside a sequence are driven by the sequence; these calls ignore them.
  void Play() const;
  void Pause() const;
  void TogglePause() const;
  void PlayForward() const;
  void PlayBackwards() const;
  void Restart(bool includeDelay = true) const;
  // Back to the start and paused.
  void Rewind(bool includeDelay = true) const;
  // Jump to the end (firing OnComplete); an endless loop ends its current cycle.
  void Complete() const;
  // Jump to `seconds` after the delay, loops included; paused unless `andPlay`.
  void Goto(float seconds, bool andPlay = false) const;
  // Stop now. `complete` first jumps to the end as Complete() does.
  void Kill(bool complete = false) const;

  // Queries (0 / false on an inactive handle).
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  bool IsNested() const;  // inside a sequence
  float Delay() const;
  // Without the delay; with loops included, −1 for an endless loop.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int Loops() const;
  int CompletedLoops() const;
  const Object* Target() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.mgr_ == b.mgr_ && a.id_ == b.id_ && a.gen_ == b.gen_;
  }

 protected:
  TweenHandle() = default;
  TweenHandle(Tweens* mgr, uint32_t id, uint32_t gen) : mgr_(mgr), id_(id), gen_(gen) {}
  Self Chain() const { return Self(mgr_, id_, gen_); }

  Tweens* mgr_ = nullptr;
  uint32_t id_ = 0;
  uint32_t gen_ = 0;

  friend class Tweens;
  template <class>
  friend class TweenHandle;
};

// One value animated between a getter and a setter (or a punch around its start).
class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  Tween(const Sequence& s);  // a sequence is a tween, e.g. to go inside another sequence

  // The end value counts from the start value (end = start + given). Set before it starts.
  Tween SetRelative(bool relative = true) const;
  // Swap the ends: jump to the given value now and animate back to the present one.
  Tween From() const;

 private:
  friend class Tweens;
  template <class>
  friend class TweenHandle;
  using TweenHandle::TweenHandle;
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Build it before it
// first plays (the frame it was made in, or while paused and never started).
class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence Append(const Tween& t) const;
  // At the start time of the element added last, so both play together.
  Sequence Join(const Tween& t) const;
  // At `seconds` from the start of the timeline.
  Sequence Insert(float seconds, const Tween& t) const;
  // At the start, everything else moved later by its length.
  Sequence Prepend(const Tween& t) const;
  Sequence AppendInterval(float seconds) const;
  Sequence PrependInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> fn) const;
  Sequence InsertCallback(float seconds, std::function<void()> fn) const;

 private:
  friend class Tweens;
  friend class Tween;
  template <class>
  friend class TweenHandle;
  using TweenHandle::TweenHandle;
};

inline Tween::Tween(const Sequence& s) : TweenHandle(s.mgr_, s.id_, s.gen_) {}

}  // namespace engine
