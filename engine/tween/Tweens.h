#pragma once
// The per-world tween manager. It advances every live tween once per frame, after routines and
// before LateUpdate, by the scaled frame time (or the real one for tweens that ignore timeScale).
//
//   auto& tweens = Tweens::Current();
//   tweens.To([this] { return value; }, [this](float v) { value = v; }, 10.f, 1.f).SetTarget(this);
//   tweens.Kill(this);  // stops them without completing
//
// Tweens on a target object end silently (no setter call, no callbacks) once the object is
// destroyed. Killing, creating and controlling tweens from any callback is safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// Raw access to a value as floats, for shortcuts that write straight into a field: `obj` is
// handed back to `get` and `set`.
struct TweenAccess {
  void* obj = nullptr;
  void (*get)(void* obj, float* out) = nullptr;
  void (*set)(void* obj, const float* in) = nullptr;
  int n = 1;
};

namespace tween_detail {
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Owner = C;
  using Value = T;
};
}  // namespace tween_detail

// Access to a data member, e.g. FieldAccess<&Transform::localScale>(transform).
template <auto Member>
TweenAccess FieldAccess(typename tween_detail::MemberOf<decltype(Member)>::Owner* owner) {
  using C = typename tween_detail::MemberOf<decltype(Member)>::Owner;
  using T = typename tween_detail::MemberOf<decltype(Member)>::Value;
  return {owner, [](void* o, float* out) { TweenValue<T>::Pack(static_cast<C*>(o)->*Member, out); },
          [](void* o, const float* in) { static_cast<C*>(o)->*Member = TweenValue<T>::Unpack(in); }, TweenValue<T>::N};
}

// The value type a getter returns.
template <class G>
using TweenValueOf = std::decay_t<std::invoke_result_t<G&>>;

class Tweens : public Service {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;

  // The manager of the current world.
  static Tweens& Current();

  // Animates from the getter's value (read when the tween starts, after its delay) to `end`.
  template <class G, class S>
  Tween To(G getter, S setter, std::type_identity_t<TweenValueOf<G>> end, float duration,
           const Object* target = nullptr) {
    using T = TweenValueOf<G>;
    float e[4] = {};
    TweenValue<T>::Pack(end, e);
    return MakeGeneric([g = std::move(getter)](float* out) { TweenValue<T>::Pack(static_cast<T>(g()), out); },
                       [s = std::move(setter)](const float* in) { s(TweenValue<T>::Unpack(in)); }, TweenValue<T>::N, e,
                       duration, target, false, 0, 0);
  }

  // Shakes the value around its start by up to `punch`, `vibrato` times, and lands back on the
  // start exactly. `elasticity` (0..1) is how far each swing goes past the start the other way.
  template <class G, class S>
  Tween Punch(G getter, S setter, std::type_identity_t<TweenValueOf<G>> punch, float duration, int vibrato = 10,
              float elasticity = 1, const Object* target = nullptr) {
    using T = TweenValueOf<G>;
    float e[4] = {};
    TweenValue<T>::Pack(punch, e);
    return MakeGeneric([g = std::move(getter)](float* out) { TweenValue<T>::Pack(static_cast<T>(g()), out); },
                       [s = std::move(setter)](const float* in) { s(TweenValue<T>::Unpack(in)); }, TweenValue<T>::N, e,
                       duration, target, true, vibrato, elasticity);
  }

  // The same over raw access (what the engine shortcuts use). A null `access.obj`, or a target
  // that is already destroyed, gives an inactive handle and a warning.
  Tween To(const TweenAccess& access, const float* end, float duration, const Object* target);
  Tween Punch(const TweenAccess& access, const float* punch, float duration, int vibrato, float elasticity,
              const Object* target);

  // Calls `fn` once after `delay` seconds.
  Tween DelayedCall(float delay, std::function<void()> fn);
  // An empty, playing sequence; fill it in the same frame (or pause it first).
  Sequence NewSequence();

  // By target: top-level tweens and sequences whose target is `target`. Return how many.
  int Kill(const Object* target, bool complete = false);
  int Complete(const Object* target);
  int Pause(const Object* target);
  int Play(const Object* target);
  int KillAll(bool complete = false);
  bool IsTweening(const Object* target) const;
  // Live top-level tweens and sequences.
  int ActiveCount() const;

  // One step of every playing tween; the frame hook calls this with the world's deltas.
  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  template <class>
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;
  struct Entry;
  struct Extra;
  struct Item;

  Tween MakeGeneric(std::function<void(float*)> get, std::function<void(const float*)> set, int n, const float* end,
                    float duration, const Object* target, bool punch, int vibrato, float elasticity);
  uint32_t Create(int kind);
  Entry* Resolve(uint32_t id, uint32_t gen);
  const Entry* Resolve(uint32_t id, uint32_t gen) const;
  static Tweens* Live(Tweens* mgr);
  Entry& At(uint32_t id);
  Extra& ExtraOf(Entry& e);

  // The engine of it all: move an entry's play head to `pos` and write what changed.
  // Returns false once the entry (or the root it belongs to) is gone.
  bool FastStep(Entry& e, double pos);
  static void Render(const Entry& e, double local, int64_t loop);
  bool Goto(uint32_t id, double pos, bool callbacks);
  // What a move of a tween or a sequence starts from: the entry's generation, the move's serial
  // and the position it leaves.
  struct Move {
    uint32_t gen = 0;
    uint32_t serial = 0;
    double prev = 0;
  };
  // Opens every move: a new serial, the new position stored. Returns what Goto answers when the
  // move ends there (false: the target is gone, and the tween's root with it; true: not started
  // and still in its delay), nothing when the move goes on.
  std::optional<bool> OpenMove(uint32_t id, double pos, Move& move);
  bool GotoTween(uint32_t id, double pos, bool callbacks);
  bool GotoSequence(uint32_t id, double pos, bool callbacks);
  bool Span(uint32_t id, double from, double to, bool includeStart, bool callbacks);
  bool StartTween(uint32_t id);
  void Finish(uint32_t id, bool forward);
  bool Alive(uint32_t id, uint32_t gen, uint32_t serial);
  bool Fire(uint32_t id, std::function<void()> Extra::*which);
  void KillEntry(uint32_t id, bool fireKill);
  void MarkDead(uint32_t id);
  uint32_t RootOf(uint32_t id);
  void CompleteEntry(uint32_t id);
  void Compact();
  bool AddToSequence(uint32_t seqId, const Tween& t, int mode, float at);
  bool Editable(uint32_t seqId, const char* what);
  static void InsertItem(std::vector<Item>& items, Item item);

  struct Slot {
    uint32_t gen = 0;    // 0: free
    uint32_t dense = 0;  // index in entries_
  };

  World& world_;
  int hook_ = 0;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  bool updating_ = false;
  bool dirty_ = false;
};

// Shorthands on the current world's manager.
template <class G, class S>
Tween TweenTo(G getter, S setter, std::type_identity_t<TweenValueOf<G>> end, float duration,
              const Object* target = nullptr) {
  return Tweens::Current().To(std::move(getter), std::move(setter), end, duration, target);
}
inline Sequence NewSequence() { return Tweens::Current().NewSequence(); }
inline Tween DelayedCall(float delay, std::function<void()> fn) {
  return Tweens::Current().DelayedCall(delay, std::move(fn));
}
inline int KillTweens(const Object* target, bool complete = false) { return Tweens::Current().Kill(target, complete); }

}  // namespace engine
