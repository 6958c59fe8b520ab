/*
 * Implements the handles through which callers configure, play and query tweens and build
 * sequences. A handle carries a manager reference, an id and a generation; each operation looks
 * its entry up anew and does nothing, or answers a fallback, when the entry is gone. Settings are
 * written straight into the entry, while jumps, completion and killing go through the manager.
 * Those calls can end the tween, so an entry pointer must be resolved again after them. Playback
 * control and timing changes are refused for tweens nested in a sequence.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/internal/TweenEntry.h"

namespace engine {

using namespace tween_detail;

// Declares `m` and `e` in the enclosing function and returns from that function when either lookup
// fails, so it has to stand at function scope and before any use of them. Void methods pass an
// empty fallback.
#define TWEEN_RESOLVE(fallback)             \
  Tweens* m = Tweens::Live(mgr_);           \
  if (!m) return fallback;                  \
  Tweens::Entry* e = m->Resolve(id_, gen_); \
  if (!e) return fallback;

// Also false for an entry that still exists but whose target has died.
template <class Self>
bool TweenHandle<Self>::IsActive() const {
  TWEEN_RESOLVE(false)
  return !e->IsTargetDead();
}

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease, float overshoot) const {
  TWEEN_RESOLVE(Chain())
  e->ease = ease;
  e->overshoot = overshoot;
  return Chain();
}

template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
  TWEEN_RESOLVE(Chain())
  if (e->flags & kNested) {
    Log::Warning("SetDelay ignored on a tween inside a sequence");
    return Chain();
  }
  e->delay = std::max(0.f, seconds);
  return Chain();
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int loops, LoopType type) const {
  TWEEN_RESOLVE(Chain())
  if (e->flags & kNested) {
    Log::Warning("SetLoops ignored on a tween inside a sequence");
    return Chain();
  }
  // Any negative count is stored as −1, which Duration reports as having no finite length; 0
  // becomes one pass.
  e->loops = loops < 0 ? -1 : std::max(1, loops);
  e->loopType = type;
  return Chain();
}

template <class Self>
Self TweenHandle<Self>::SetAutoKill(bool autoKill) const {
  TWEEN_RESOLVE(Chain())
  if (autoKill) e->flags |= kAutoKill;
  else e->flags &= ~kAutoKill;
  return Chain();
}

template <class Self>
Self TweenHandle<Self>::SetTarget(const Object* target) const {
  TWEEN_RESOLVE(Chain())
  e->target = target;
  // Pointer and life token are replaced together, so they always describe the same object; a null
  // target clears both.
  e->token = target ? target->lifeToken() : nullptr;
  return Chain();
}

template <class Self>
Self TweenHandle<Self>::SetIgnoreTimeScale(bool ignore) const {
  TWEEN_RESOLVE(Chain())
  if (ignore) e->flags |= kUnscaled;
  else e->flags &= ~kUnscaled;
  return Chain();
}

// Generates one setter per callback. Assigning replaces the function set earlier, so each event
// has a single listener.
#define TWEEN_CALLBACK(Name, field)                              \
  template <class Self>                                          \
  Self TweenHandle<Self>::Name(std::function<void()> fn) const { \
    TWEEN_RESOLVE(Chain())                                       \
    m->ExtraOf(*e).field = std::move(fn);                        \
    return Chain();                                              \
  }
TWEEN_CALLBACK(OnStart, onStart)
TWEEN_CALLBACK(OnUpdate, onUpdate)
TWEEN_CALLBACK(OnStepComplete, onStepComplete)
TWEEN_CALLBACK(OnComplete, onComplete)
TWEEN_CALLBACK(OnRewind, onRewind)
TWEEN_CALLBACK(OnKill, onKill)
#undef TWEEN_CALLBACK

template <class Self>
void TweenHandle<Self>::Play() const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  // What counts as the stop depends on direction: position 0 when running backwards, the complete
  // flag when running forwards. A finished tween therefore ignores Play but can still be played
  // backwards.
  const bool atStop = (e->flags & kBackwards) ? e->position <= 0 : (e->flags & kComplete) != 0;
  if (!atStop) e->flags |= kPlaying;
}

template <class Self>
void TweenHandle<Self>::Pause() const {
  TWEEN_RESOLVE()
  if (!(e->flags & kNested)) e->flags &= ~kPlaying;
}

template <class Self>
void TweenHandle<Self>::TogglePause() const {
  TWEEN_RESOLVE()
  if (e->flags & kPlaying) Pause();
  else Play();
}

template <class Self>
void TweenHandle<Self>::PlayForward() const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  // The direction has to change before Play, which uses it to decide whether there is anything
  // left to run.
  e->flags &= ~kBackwards;
  Play();
}

template <class Self>
void TweenHandle<Self>::PlayBackwards() const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  e->flags |= kBackwards;
  Play();
}

template <class Self>
void TweenHandle<Self>::Restart(bool includeDelay) const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  const uint32_t id = id_;
  // Positions include the delay: with a delay of 2, starting at 0 waits again and starting at 2
  // skips the wait.
  const double to = includeDelay ? 0.0 : e->delay;
  e->flags &= ~(kBackwards | kComplete);
  if (e->flags & kStarted) {
    // The jump may end the tween, so the entry is looked up again before it is touched.
    if (!m->Goto(id, to, false) || !m->Resolve(id_, gen_)) return;
    e = m->Resolve(id_, gen_);
  } else {
    e->position = to;
  }
  ++e->serial;
  // Written after the jump, so these bits hold whatever Goto did to them.
  e->flags = static_cast<uint16_t>((e->flags | kPlaying) & ~(kBackwards | kComplete));
}

template <class Self>
void TweenHandle<Self>::Rewind(bool includeDelay) const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  // The minimum keeps a rewind from moving forwards: with a delay of 2, position 5 goes back to 2,
  // but position 0.5 stays where it is.
  const double to = includeDelay ? 0.0 : std::min<double>(e->delay, e->position);
  e->flags &= ~kPlaying;
  if (e->flags & kStarted) {
    if (!m->Goto(id_, to, true)) return;
  } else {
    e->position = to;
    ++e->serial;
  }
  if ((e = m->Resolve(id_, gen_))) e->flags &= ~(kPlaying | kBackwards);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  m->CompleteEntry(id_);
}

template <class Self>
void TweenHandle<Self>::Goto(float seconds, bool andPlay) const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  // `seconds` counts from the end of the delay, so a delay of 1 and 2 seconds give position 3,
  // limited to the total length.
  const double to = std::clamp<double>(e->delay + std::max(0.f, seconds), 0.0, e->Total());
  e->flags &= ~kPlaying;
  if (!m->Goto(id_, to, true)) return;
  // Play declines if the jump ended at the stop for the current direction, so the tween then stays
  // paused.
  if ((e = m->Resolve(id_, gen_)) && andPlay) Play();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
  TWEEN_RESOLVE()
  if (e->flags & kNested) return;
  if (complete) m->CompleteEntry(id_);
  // Completing may already have removed the entry; the second lookup avoids killing it twice.
  if (m->Resolve(id_, gen_)) m->KillEntry(id_, true);
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  TWEEN_RESOLVE(false)
  return (e->flags & kPlaying) && !(e->flags & kNested);
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
  TWEEN_RESOLVE(false)
  return e->flags & kComplete;
}

template <class Self>
bool TweenHandle<Self>::IsBackwards() const {
  TWEEN_RESOLVE(false)
  return e->flags & kBackwards;
}

template <class Self>
bool TweenHandle<Self>::IsNested() const {
  TWEEN_RESOLVE(false)
  return e->flags & kNested;
}

template <class Self>
float TweenHandle<Self>::Delay() const {
  TWEEN_RESOLVE(0.f)
  return e->delay;
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
  // Leaves out the delay. With loops included, −1 stands for an endless tween, and callers such as
  // ElapsedPercentage must test for it.
  TWEEN_RESOLVE(0.f)
  if (!includeLoops) return static_cast<float>(e->duration);
  return e->loops < 0 ? -1.f : static_cast<float>(e->duration * e->loops);
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
  // With loops the result is the time since the delay ended, held at 0 during the delay; without
  // them it is the time inside the current loop.
  TWEEN_RESOLVE(0.f)
  if (includeLoops) return static_cast<float>(std::max(0.0, e->position - e->delay));
  int64_t loop;
  double local;
  e->Where(e->position, loop, local);
  return static_cast<float>(local);
}

template <class Self>
float TweenHandle<Self>::ElapsedPercentage(bool includeLoops) const {
  TWEEN_RESOLVE(0.f)
  const float d = Duration(includeLoops);
  // An endless tween has no overall fraction. The zero-length case after it avoids a division by
  // zero and goes by the complete flag instead.
  if (d < 0) return 0.f;
  if (d == 0) return (e->flags & kComplete) ? 1.f : 0.f;
  return std::clamp(Elapsed(includeLoops) / d, 0.f, 1.f);
}

template <class Self>
int TweenHandle<Self>::Loops() const {
  TWEEN_RESOLVE(0)
  return e->loops;
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
  TWEEN_RESOLVE(0)
  int64_t loop;
  double local;
  const bool atEnd = e->Where(e->position, loop, local);
  if (!(e->flags & kStarted)) return 0;
  // `loop` is a zero-based index, so standing at the end of index 2 counts as 3 completed loops,
  // while being partway through it counts as 2.
  return static_cast<int>(atEnd ? loop + 1 : loop);
}

template <class Self>
const Object* TweenHandle<Self>::Target() const {
  TWEEN_RESOLVE(nullptr)
  return e->target;
}

// The member templates are defined in this source file, so other translation units can link
// against them only through these instantiations. A new handle type needs its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

Tween Tween::SetRelative(bool relative) const {
  TWEEN_RESOLVE(*this)
  if (e->flags & kCaptured) {
    Log::Warning("SetRelative ignored: the tween has already taken its start value");
    return *this;
  }
  if (relative) e->flags |= kRelative;
  else e->flags &= ~kRelative;
  return *this;
}

// Makes the given value the start and the present value the end. With the property at 5 and a
// target of 2, it runs from 2 to 5; if relative, from 7 to 5. SetRelative must come first, since
// it is refused once the start is captured.
Tween Tween::From() const {
  TWEEN_RESOLVE(*this)
  if (e->kind != kValue || (e->flags & kCaptured)) {
    Log::Warning("From ignored: only a value tween that has not started can be reversed");
    return *this;
  }
  float now[4] = {};
  e->get(e->obj, now);
  // The getter is a stored callable that may end this tween, so the entry is resolved again before
  // writing to it.
  if (!(e = m->Resolve(id_, gen_))) return *this;
  for (int i = 0; i < e->n; ++i) {
    e->from[i] = (e->flags & kRelative) ? now[i] + e->to[i] : e->to[i];
    e->to[i] = now[i];
  }
  // Marks the start value as taken, which also makes a second From or a later SetRelative have no
  // effect.
  e->flags |= kCaptured;
  // The start value is applied at once, even if a delay is set.
  e->set(e->obj, e->from);
  return *this;
}

// The third argument of AddToSequence picks the placement: 0 here, 1 for Join, 2 for Insert and 3
// for Prepend. Insert is the one that passes a time.
Sequence Sequence::Append(const Tween& t) const {
  TWEEN_RESOLVE(*this)
  m->AddToSequence(id_, t, 0, 0);
  return *this;
}

Sequence Sequence::Join(const Tween& t) const {
  TWEEN_RESOLVE(*this)
  m->AddToSequence(id_, t, 1, 0);
  return *this;
}

Sequence Sequence::Insert(float seconds, const Tween& t) const {
  TWEEN_RESOLVE(*this)
  m->AddToSequence(id_, t, 2, seconds);
  return *this;
}

Sequence Sequence::Prepend(const Tween& t) const {
  TWEEN_RESOLVE(*this)
  m->AddToSequence(id_, t, 3, 0);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  TWEEN_RESOLVE(*this)
  if (!m->Editable(id_, "AppendInterval")) return *this;
  // A gap is stored as extra length, not as an item, so a callback appended next lands after it.
  e->duration += std::max(0.f, seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  TWEEN_RESOLVE(*this)
  if (!m->Editable(id_, "PrependInterval")) return *this;
  const double d = std::max(0.f, seconds);
  Tweens::Extra& ex = m->ExtraOf(*e);
  // Items, `lastStart` and the duration must shift by the same amount to keep their spacing.
  // Prepending 0.5 to items at 0 and 1 in a sequence of length 2 gives 0.5 and 1.5 in a length of
  // 2.5.
  for (Tweens::Item& it : ex.items) it.start += d;
  ex.lastStart += d;
  e->duration += d;
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  TWEEN_RESOLVE(*this)
  return InsertCallback(static_cast<float>(e->duration), std::move(fn));
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> fn) const {
  TWEEN_RESOLVE(*this)
  if (!m->Editable(id_, "InsertCallback")) return *this;
  Tweens::Item item;
  item.start = std::max(0.f, seconds);
  item.call = std::move(fn);
  // A callback beyond the end lengthens the sequence: at 3 in a sequence of length 2, the duration
  // becomes 3. One inside it leaves the length alone.
  e->duration = std::max(e->duration, item.start);
  Tweens::InsertItem(m->ExtraOf(*e).items, std::move(item));
  return *this;
}

#undef TWEEN_RESOLVE

}  // namespace engine
