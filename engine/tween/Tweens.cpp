/*
 * Advances a world's tweens once per frame and moves single ones on request. Live entries sit
 * packed in `entries_`; `slots_` maps a stable id to its place there and holds the generation that
 * handles are checked against. Update turns frame time into a new position, counted from the start
 * of the delay, and passes it to FastStep or, failing that, to Goto, which writes the value and
 * then fires callbacks. User code can move, kill or create tweens at those points, so the moving
 * code looks entries up again and compares generation and serial before going on. Killing just
 * marks an entry, and Compact removes it after the pass.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/TweenEntry.h"

namespace engine {

using namespace tween_detail;

namespace {

// A long frame over a very short loop ends many cycles at once; past this many, the rest go uncounted.
constexpr int64_t kMaxStepCalls = 1000;

uint32_t NextGeneration() {
  // One counter for every manager, so a handle can never match a slot of a later world.
  static uint32_t next = 0;
  // Zero is skipped when the counter wraps, because it marks a freed slot and an empty handle.
  if (++next == 0) ++next;
  return next;
}

// The managers alive now. Live() searches it to tell whether the pointer in an old handle may
// still be used.
std::vector<Tweens*>& Registry() {
  static std::vector<Tweens*> live;
  return live;
}

// A shake that swings between ±1 with amplitudes falling linearly to nothing, `vibrato` swings
// in all, and is exactly 0 at both ends. The swings past the start are scaled by elasticity.
float PunchShape(float k, int vibrato, float elasticity) {
  // Written as !(k > 0) so that NaN gives 0 too. An ease that overshoots past 1 also lands here
  // and leaves the value at its start.
  if (!(k > 0) || k >= 1) return 0;
  const int v = std::max(1, vibrato);
  const float el = std::clamp(elasticity, 0.f, 1.f);
  // The v peaks lie between two zero ends, which makes v + 1 segments. With vibrato 4 and
  // elasticity 0.5 the keys are 0, 1, -0.375, 0.5, -0.125, 0; k = 0.5 gives seg 2.5, halfway from
  // -0.375 to 0.5, so the result is 0.0625.
  const float seg = k * static_cast<float>(v + 1);
  const int i = std::min(static_cast<int>(seg), v);
  const float f = seg - static_cast<float>(i);
  auto key = [&](int j) -> float {
    if (j <= 0 || j > v) return 0;
    const float amp = static_cast<float>(v - j + 1) / static_cast<float>(v);
    return (j & 1) ? amp : -amp * el;
  };
  const float a = key(i), b = key(i + 1);
  // Smoothstep has zero slope at both ends of a segment, so the swing turns at a peak without a
  // kink.
  const float s = f * f * (3 - 2 * f);
  return a + (b - a) * s;
}

}  // namespace

// Writes the value at `local` seconds into cycle `loop`.
void Tweens::Render(const Entry& e, double local, int64_t loop) {
  // A zero-length tween counts as being at the end of its cycle, so it writes its end value at
  // once.
  float frac = e.duration > 0 ? static_cast<float>(local * e.invDuration) : 1.f;
  // Flipped before easing, so an odd cycle retraces the same curve backwards: a quarter of the way
  // in, frac is 0.75.
  if (e.IsYoyo() && (loop & 1)) frac = 1 - frac;
  const float k = EaseValue(e.ease, frac, e.overshoot);
  float v[4];
  if (e.kind == kPunch) {
    const float s = PunchShape(k, e.vibrato, e.elasticity);
    for (int i = 0; i < e.n; ++i) v[i] = e.from[i] + e.to[i] * s;
  } else {
    // This weighted form lands exactly on `to` at k = 1, where from + (to - from) * k could miss
    // it by rounding.
    for (int i = 0; i < e.n; ++i) v[i] = e.from[i] * (1 - k) + e.to[i] * k;
  }
  // The setter can be user code that creates tweens and so moves the entry; `e` must not be read
  // after this call.
  e.set(e.obj, v);
}

// ---------------------------------------------------------------------------------------------
// The manager

Tweens::Tweens(World& world) : world_(world) {
  Registry().push_back(this);
  hook_ = world_.AddPhaseHook(FramePhase::Tweens, [this] {
    const TimeState& t = world_.time();
    Update(t.deltaTime, t.unscaledDeltaTime);
  });
}

// The hook captures `this`, so it has to go before the manager does. Leaving the registry makes
// Live() return null for handles that still point here.
Tweens::~Tweens() {
  world_.RemovePhaseHook(hook_);
  std::erase(Registry(), this);
}

Tweens& Tweens::Current() { return World::Current().GetService<Tweens>(); }

// Compares addresses without dereferencing `mgr`, which may be dangling. If a new manager has the
// same address, the shared generation counter still keeps old handles from matching.
Tweens* Tweens::Live(Tweens* mgr) {
  if (!mgr) return nullptr;
  for (Tweens* t : Registry())
    if (t == mgr) return t;
  return nullptr;
}

// Adds an entry at the end and gives it a fresh generation. Entry references held across this call
// may dangle. A reused slot may still be named by a dead entry awaiting Compact, so loops over
// `entries_` must test kDead before trusting an entry's id.
uint32_t Tweens::Create(int kind) {
  uint32_t id;
  if (!freeSlots_.empty()) {
    id = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    id = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[id].gen = NextGeneration();
  slots_[id].dense = static_cast<uint32_t>(entries_.size());
  Entry& e = entries_.emplace_back();
  e.id = id;
  e.kind = static_cast<uint8_t>(kind);
  return id;
}

// The generation tells that it is the same tween, the serial that nobody has moved it since. A
// move that finds either changed after user code must stop, as a newer move has taken over.
bool Tweens::Alive(uint32_t id, uint32_t gen, uint32_t serial) {
  return slots_[id].gen == gen && At(id).serial == serial;
}

uint32_t Tweens::RootOf(uint32_t id) {
  while (At(id).parent != kNoParent) id = At(id).parent;
  return id;
}

// Returns false once the tween is gone; a missing callback counts as success. It doesn't notice
// that the callback moved the tween, so callers that care add an Alive() check.
bool Tweens::Fire(uint32_t id, std::function<void()> Extra::*which) {
  Extra* ex = At(id).extra.get();
  if (!ex || !(ex->*which)) return true;
  const uint32_t gen = slots_[id].gen;
  // Moved out while it runs: the callback may replace itself or kill its tween. The Extra stays
  // put until the next compaction, which never runs inside a callback.
  std::function<void()> fn = std::move(ex->*which);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. While the
  // callback runs, the same event fired again from inside finds nothing to call.
  ex->*which = nullptr;
  Guarded("Tween callback", fn);
  // Put back for later cycles or replays, unless the callback installed a replacement, which then
  // wins.
  if (!(ex->*which)) ex->*which = std::move(fn);
  return slots_[id].gen == gen;
}

// Clearing the generation cuts off handles at once, while the entry keeps its place so that a
// running pass isn't disturbed. A sequence takes its nested tweens with it, without firing their
// onKill.
void Tweens::MarkDead(uint32_t id) {
  Entry& e = At(id);
  if (e.flags & kDead) return;
  e.flags = static_cast<uint16_t>((e.flags | kDead) & ~kPlaying);
  slots_[id].gen = 0;
  freeSlots_.push_back(id);
  dirty_ = true;
  if (e.kind == kSequence && e.extra) {
    for (const Item& it : e.extra->items)
      if (it.id != kNoParent) MarkDead(it.id);
  }
}

void Tweens::KillEntry(uint32_t id, bool fireKill) {
  Entry& e = At(id);
  if (e.flags & kDead) return;
  std::function<void()> onKill;
  // Taken out before the entry is marked, because the callback runs last: by then handles read
  // inactive, and a tween created inside it may already reuse the slot.
  if (fireKill && e.extra) onKill = std::move(e.extra->onKill);
  MarkDead(id);
  if (onKill) Guarded("Tween callback", onKill);
}

// Closes the gaps while keeping the order, so tweens go on updating in the order they were made.
// Dead entries are skipped before their slot is touched, since it may belong to a newer tween.
void Tweens::Compact() {
  dirty_ = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < entries_.size(); ++r) {
    if (entries_[r].flags & kDead) continue;
    if (w != r) entries_[w] = std::move(entries_[r]);
    slots_[entries_[w].id].dense = static_cast<uint32_t>(w);
    ++w;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(w), entries_.end());
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  // A callback that leads back into Update must not advance the tweens twice or compact them under
  // the outer loop.
  if (updating_) return;
  updating_ = true;
  // Tweens made by callbacks during this pass wait for the next frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (e.flags & (kDead | kNested)) continue;
    // Tested before kPlaying, so a paused tween also goes when its target dies. No onKill is
    // fired.
    if (e.IsTargetDead()) {
      KillEntry(e.id, false);
      continue;
    }
    if (!(e.flags & kPlaying)) continue;
    const double step = (e.flags & kUnscaled) ? unscaledDeltaTime : deltaTime;
    const double total = e.Total();
    double pos = (e.flags & kBackwards) ? e.position - step : e.position + step;
    // Summed frame times rarely hit the end exactly; within kEps it counts as reached, instead of
    // taking one more frame for a sliver. The start is treated the same way.
    if (pos >= total - kEps) pos = total;
    if (pos < kEps) pos = 0;
    // With timeScale 0 nothing moves, so setters and callbacks are left alone. A tween that hasn't
    // started still goes on, so one without a delay starts even in a zero-length frame.
    if ((e.flags & kStarted) && pos == e.position) continue;
    if (!FastStep(e, pos)) Goto(e.id, pos, true);
  }
  updating_ = false;
  if (dirty_) Compact();
}

// ---------------------------------------------------------------------------------------------
// Moving the play head

// The frame-by-frame case of nearly every tween: started, no callbacks, and the move stays inside
// the cycle it was in, so nothing but the value changes.
bool Tweens::FastStep(Entry& e, double pos) {
  // Callbacks, sequence items and std::function accessors all live in Extra, so having one rules
  // out the short way.
  if (e.extra || e.kind > kPunch || (e.flags & (kStarted | kComplete)) != kStarted || !(e.duration > 0)) return false;
  const double t = pos - e.delay;
  const double base = static_cast<double>(e.cycle) * e.duration;
  // Both bounds are strict, so landing on a cycle boundary goes through Goto, which does the
  // counting and finishing. With duration 0.5 and cycle 2, t must lie between 1.0 and 1.5.
  if (!(t > base && t < base + e.duration)) return false;
  if (e.loops >= 0 && t >= e.duration * e.loops - kEps) return false;
  e.position = pos;
  ++e.serial;
  Render(e, t - base, e.cycle);
  return true;
}

// False means the tween is gone or a callback moved it before this move was done, and the caller
// should stop working on it. A move that stays inside the delay returns true.
bool Tweens::Goto(uint32_t id, double pos, bool events) {
  return At(id).kind == kSequence ? GotoSequence(id, pos, events) : GotoTween(id, pos, events);
}

bool Tweens::StartTween(uint32_t id) {
  // The start value is read on leaving the delay rather than at creation, so it includes what
  // earlier tweens left. kCaptured makes this happen once: a relative end of 2 from a start of 3
  // becomes 5, and a second pass would add the start again.
  if (!(At(id).flags & kCaptured)) {
    Entry& g = At(id);
    if (g.kind == kValue || g.kind == kPunch) {
      float now[4] = {};
      g.get(g.obj, now);  // a getter is user code too: look the entry up again afterwards
      Entry& e = At(id);
      std::copy(now, now + e.n, e.from);
      if (e.kind == kValue && (e.flags & kRelative))
        for (int i = 0; i < e.n; ++i) e.to[i] += e.from[i];
    }
    At(id).flags |= kCaptured;
  }
  // Set before onStart, so that a move made inside the callback doesn't start the tween again.
  At(id).flags |= kStarted;
  return Fire(id, &Extra::onStart);
}

// Reached the end playing forward, or the start playing backward: the top-level part of it.
void Tweens::Finish(uint32_t id, bool forward) {
  const uint32_t gen = slots_[id].gen;
  Entry& e = At(id);
  // Cleared before the callbacks, so one that sets the tween playing again has the last word.
  e.flags &= ~kPlaying;
  const uint32_t serial = e.serial;
  if (!forward) {
    // A rewound tween is not auto-killed; it stays paused at its start.
    Fire(id, &Extra::onRewind);
    return;
  }
  if (!Fire(id, &Extra::onComplete)) return;
  // A callback that restarted or moved it has taken over; otherwise it goes now.
  if (!Alive(id, gen, serial)) return;
  if (At(id).flags & kAutoKill) KillEntry(id, true);
}

// Opens a move for tweens and sequences alike. No value means carry on; true means it still waits
// in its delay with nothing to write; false means its target died. Raising the serial tells any
// outer move of the same tween to stop.
std::optional<bool> Tweens::OpenMove(uint32_t id, double pos, Move& move) {
  move.gen = slots_[id].gen;
  Entry& e = At(id);
  move.serial = ++e.serial;
  if (e.IsTargetDead()) {
    // One nested tween with a dead target ends the whole sequence around it, silently.
    KillEntry(RootOf(id), false);
    return false;
  }
  move.prev = e.position;
  e.position = pos;
  // Applies just before the start. A started tween moved back into its delay goes on to render.
  if (!(e.flags & kStarted) && pos < e.delay) return true;
  return std::nullopt;
}

bool Tweens::GotoTween(uint32_t id, double pos, bool events) {
  Move move;
  if (const std::optional<bool> ended = OpenMove(id, pos, move)) return *ended;
  const uint32_t gen = move.gen, serial = move.serial;
  const double prev = move.prev;
  Entry* e = &At(id);
  if (!(e->flags & kStarted)) {
    if (!StartTween(id) || !Alive(id, gen, serial)) return false;
    e = &At(id);
  }
  int64_t loop, prevLoop;
  double local, prevLocal;
  const bool wasEnd = e->Where(prev, prevLoop, prevLocal);
  const bool atEnd = e->Where(pos, loop, local);  // second, so the cycle hint is the new one
  const bool forward = pos >= prev;
  // Pulls a position past the end, or a hair short of it, onto the exact total. An endless loop
  // has no total.
  if (atEnd && e->loops > 0) e->position = e->Total();

  if (e->kind != kCall) {
    Render(*e, local, loop);
    if (!Alive(id, gen, serial)) return false;
    e = &At(id);
  }
  // onComplete fires on arriving at the end, not on a further move while there. Leaving the end
  // clears kComplete, so a replay can fire it again.
  const bool wasComplete = e->flags & kComplete;
  if (atEnd) e->flags |= kComplete;
  else e->flags &= ~kComplete;
  const bool nested = e->parent != kNoParent;
  if (!e->extra) {
    // The common case: no callbacks at all.
    if (atEnd && forward && !wasComplete && !nested && events) Finish(id, true);
    else if (!nested && events && !forward && pos <= 0 && prev > 0) Finish(id, false);
    return slots_[id].gen == gen;
  }
  if (!Fire(id, &Extra::onUpdate) || !Alive(id, gen, serial)) return false;
  // At the very end `loop` is still the index of the last cycle, hence the + 1. With three
  // one-second cycles, a jump from 0.5 s to the end has loop 2 and prevLoop 0, so three calls. A
  // single-cycle tween makes none.
  if (events && forward && e->loops != 1) {
    // One call per cycle ended, however long the frame (up to a sane number).
    const int64_t ended = std::min<int64_t>((atEnd ? loop + 1 : loop) - (wasEnd ? prevLoop + 1 : prevLoop),
                                            kMaxStepCalls);
    for (int64_t i = 0; i < ended; ++i)
      if (!Fire(id, &Extra::onStepComplete) || !Alive(id, gen, serial)) return false;
  }
  if (atEnd && forward && !wasComplete && events) {
    // A nested tween reports its completion but skips Finish, because playing and auto-kill are
    // the business of the outermost sequence.
    if (nested) return Fire(id, &Extra::onComplete) && Alive(id, gen, serial);
    Finish(id, true);
  } else if (!nested && events && !forward && pos <= 0 && prev > 0) {
    Finish(id, false);
  }
  return slots_[id].gen == gen;
}

// Splits the move at cycle boundaries and lets Span play each stretch, so children pass through
// their positions in timeline order. A false from Span or a callback ends the move at once.
bool Tweens::GotoSequence(uint32_t id, double pos, bool events) {
  Move move;
  if (const std::optional<bool> ended = OpenMove(id, pos, move)) return *ended;
  const uint32_t gen = move.gen, serial = move.serial;
  const double prev = move.prev;
  Entry* e = &At(id);
  if (!(e->flags & kStarted)) {
    e->flags |= kStarted | kCaptured;
    if (events && (!Fire(id, &Extra::onStart) || !Alive(id, gen, serial))) return false;
    e = &At(id);
  }
  const double D = e->duration;
  const bool yoyo = e->IsYoyo();
  int64_t pl, nl;
  double plo, nlo;
  const bool wasEnd = e->Where(prev, pl, plo);
  const bool atEnd = e->Where(pos, nl, nlo);
  if (atEnd && e->loops > 0) e->position = e->Total();
  const bool forward = pos >= prev;
  // A move from the very start must include callbacks placed at time 0, which Span's open lower
  // bound would otherwise leave out.
  const bool fresh = prev <= e->delay;
  // Turns time within a cycle into timeline time. With D = 2, 0.5 s into odd yoyo cycle 1 is 1.5
  // on the timeline, and the stretch runs downwards.
  auto map = [&](int64_t k, double x) { return (yoyo && (k & 1)) ? D - x : x; };
  auto stepDone = [&] { return !events || (Fire(id, &Extra::onStepComplete) && Alive(id, gen, serial)); };

  if (forward) {
    if (pl == nl) {
      if (!Span(id, map(pl, plo), map(nl, nlo), fresh && plo == 0, events)) return false;
    } else {
      if (!Span(id, map(pl, plo), map(pl, D), fresh && plo == 0, events) || !stepDone()) return false;
      // A frame longer than a whole cycle: the cycles in between would only repeat the same writes.
      const int64_t first = nl - pl > 2 ? nl - 1 : pl + 1;
      for (int64_t k = std::min<int64_t>(first - pl - 1, kMaxStepCalls); k > 0; --k)
        if (!stepDone()) return false;
      for (int64_t k = first; k <= nl; ++k) {
        // A restarting loop first takes the children back to their start values without events.
        // Yoyo needs no such jump, as the next cycle begins where the last one ended.
        if (!yoyo && !Span(id, D, 0, false, false)) return false;
        const double end = k == nl ? nlo : D;
        if (!Span(id, map(k, 0), map(k, end), true, events)) return false;
        if (k != nl && !stepDone()) return false;
      }
    }
  } else {
    if (pl == nl) {
      if (!Span(id, map(pl, plo), map(nl, nlo), false, events)) return false;
    } else {
      if (!Span(id, map(pl, plo), map(pl, 0), false, events)) return false;
      const int64_t first = pl - nl > 2 ? nl + 1 : pl - 1;
      for (int64_t k = first; k >= nl; --k) {
        // Playing backward, the cycle before begins at its end, so the children are first run
        // forward to D without events. onStepComplete belongs to forward play alone.
        if (!yoyo && !Span(id, 0, D, false, false)) return false;
        const double end = k == nl ? nlo : 0;
        if (!Span(id, map(k, D), map(k, end), false, events)) return false;
      }
    }
  }
  if (!Fire(id, &Extra::onUpdate) || !Alive(id, gen, serial)) return false;
  e = &At(id);
  // The loops above report cycles that were left behind; the final one is never left, so its step
  // is reported here, before onComplete.
  if (events && forward && atEnd && !wasEnd && e->loops != 1 && !stepDone()) return false;
  e = &At(id);
  const bool wasComplete = e->flags & kComplete;
  if (atEnd) e->flags |= kComplete;
  else e->flags &= ~kComplete;
  const bool nested = e->parent != kNoParent;
  if (atEnd && forward && !wasComplete && events) {
    if (nested) return Fire(id, &Extra::onComplete) && Alive(id, gen, serial);
    Finish(id, true);
  } else if (!nested && events && !forward && pos <= 0 && prev > 0) {
    Finish(id, false);
  }
  return slots_[id].gen == gen;
}

// Renders a sequence's timeline from `from` to `to` within one cycle. Forward, the elements are
// visited in start order, so each tween takes its start value from what the ones before it left;
// backward, in reverse, so the earliest element writes last and the start values come back.
// Callbacks fire only forward, for times in (from, to] — [from, to] when a cycle begins.
bool Tweens::Span(uint32_t id, double from, double to, bool includeStart, bool events) {
  const uint32_t gen = slots_[id].gen;
  const uint32_t serial = At(id).serial;
  Extra* ex = At(id).extra.get();
  if (!ex) return true;
  // Items are frozen once the sequence starts, so indexing stays valid across callbacks.
  const std::vector<Item>& items = ex->items;
  // Delay plus all cycles: 0.5 + 1 * 2 gives 2.5. An endless count is taken as one cycle.
  auto lengthOf = [&](const Entry& c) { return c.delay + c.duration * std::max(1, c.loops); };
  if (to >= from) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      // Items are sorted by start, so the rest are later still. One starting exactly at `to` is
      // still visited.
      if (it.start > to) break;
      if (it.id == kNoParent) {
        if (!events || !it.call) continue;
        // The half-open range fires a callback on a frame boundary once: at 1.0 it belongs to the
        // stretch (0.5, 1.0] and not to (1.0, 1.5].
        if (it.start > from || (includeStart && it.start == from)) {
          std::function<void()> fn = it.call;  // the sequence may be killed while it runs
          Guarded("Tween callback", fn);
          if (!Alive(id, gen, serial)) return false;
        }
        continue;
      }
      const Entry& c = At(it.id);
      // Timeline time becomes the child's own: with start 1 and length 0.5, `to` = 3 gives 0.5,
      // its end. A long frame thus still finishes the children it jumps over.
      const double ct = std::clamp(to - it.start, 0.0, lengthOf(c));
      // Children resting at their end are not written again. An unstarted one goes on even at 0,
      // so it starts when the play head reaches it.
      if ((c.flags & kStarted) && ct == c.position) continue;
      if (!Goto(it.id, ct, events) || !Alive(id, gen, serial)) return false;
    }
  } else {
    for (std::size_t i = items.size(); i-- > 0;) {
      const Item& it = items[i];
      if (it.id == kNoParent) continue;
      const Entry& c = At(it.id);
      const double ct = std::clamp(to - it.start, 0.0, lengthOf(c));
      if (ct == c.position) continue;
      // A child the play head never reached is left alone; moving it could start it and write a
      // value nobody has seen.
      if (!(c.flags & kStarted) && c.position == 0) continue;
      if (!Goto(it.id, ct, events) || !Alive(id, gen, serial)) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Making tweens

Tween Tweens::MakeGeneric(std::function<void(float*)> get, std::function<void(const float*)> set, int n,
                          const float* end, float duration, const Object* target, bool punch, int vibrato,
                          float elasticity) {
  // Tweens a value through std::function accessors instead of plain ones. `n` must be 1 to 4,
  // because Render's buffer holds four floats.
  if (target && !target->IsAlive()) {
    Log::Warning("A tween was not started because its target is already destroyed");
    return {};
  }
  const uint32_t id = Create(punch ? kPunch : kValue);
  Entry& e = At(id);
  Extra& ex = ExtraOf(e);
  ex.get = std::move(get);
  ex.set = std::move(set);
  // Points at the Extra rather than the entry, so it stays valid when entries are moved.
  e.obj = &ex;
  e.get = [](void* o, float* out) { static_cast<Extra*>(o)->get(out); };
  e.set = [](void* o, const float* in) { static_cast<Extra*>(o)->set(in); };
  e.n = static_cast<uint8_t>(n);
  std::copy(end, end + n, e.to);
  e.duration = std::max(0.f, duration);
  e.invDuration = e.duration > 0 ? 1 / e.duration : 0;
  e.vibrato = static_cast<int16_t>(std::clamp(vibrato, 1, 1000));
  e.elasticity = elasticity;
  if (target) {
    e.target = target;
    e.token = target->lifeToken();
  }
  return Tween(this, id, slots_[id].gen);
}

// The end values are copied, but `a.obj` is kept as a bare pointer. Without a target nothing ties
// the tween to that object's life, so the caller must keep it alive or kill the tween in time.
Tween Tweens::To(const TweenAccess& a, const float* end, float duration, const Object* target) {
  if (!a.obj || (target && !target->IsAlive())) {
    Log::Warning("A tween was not started because its target is missing or destroyed");
    return {};
  }
  const uint32_t id = Create(kValue);
  Entry& e = At(id);
  e.obj = a.obj;
  e.get = a.get;
  e.set = a.set;
  e.n = static_cast<uint8_t>(std::clamp(a.n, 1, 4));
  std::copy(end, end + e.n, e.to);
  e.duration = std::max(0.f, duration);
  e.invDuration = e.duration > 0 ? 1 / e.duration : 0;
  if (target) {
    e.target = target;
    e.token = target->lifeToken();
  }
  return Tween(this, id, slots_[id].gen);
}

Tween Tweens::Punch(const TweenAccess& a, const float* punch, float duration, int vibrato, float elasticity,
                    const Object* target) {
  Tween t = To(a, punch, duration, target);
  if (Entry* e = Resolve(t.id_, t.gen_)) {
    // The kind can still change here because nothing is captured before the first move. `to` now
    // holds the strength of the swing around the start, not an end value.
    e->kind = kPunch;
    e->vibrato = static_cast<int16_t>(std::clamp(vibrato, 1, 1000));
    e->elasticity = elasticity;
  }
  return t;
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn) {
  const uint32_t id = Create(kCall);
  Entry& e = At(id);
  e.delay = std::max(0.f, delay);
  // The call has no value to render; `fn` simply takes the onComplete place and runs when the
  // delay is over.
  ExtraOf(e).onComplete = std::move(fn);
  return Tween(this, id, slots_[id].gen);
}

Sequence Tweens::NewSequence() {
  const uint32_t id = Create(kSequence);
  ExtraOf(At(id));
  return Sequence(this, id, slots_[id].gen);
}

// ---------------------------------------------------------------------------------------------
// By target

int Tweens::Kill(const Object* target, bool complete) {
  // Tweens without a target hold null, so a null argument would otherwise match them.
  if (!target) return 0;
  // Ids and generations are collected first, because callbacks below may create or kill tweens
  // while the list is walked.
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (const Entry& e : entries_)
    if (e.target == target && !(e.flags & (kDead | kNested))) found.emplace_back(e.id, slots_[e.id].gen);
  int count = 0;
  for (auto [id, gen] : found) {
    if (slots_[id].gen != gen) continue;
    if (complete) CompleteEntry(id);
    // Completing may already have auto-killed it; it is counted either way.
    if (slots_[id].gen == gen) KillEntry(id, true);
    ++count;
  }
  return count;
}

// Works from a list taken up front, so tweens that callbacks create along the way survive.
int Tweens::KillAll(bool complete) {
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (const Entry& e : entries_)
    if (!(e.flags & (kDead | kNested))) found.emplace_back(e.id, slots_[e.id].gen);
  int count = 0;
  for (auto [id, gen] : found) {
    if (slots_[id].gen != gen) continue;
    if (complete) CompleteEntry(id);
    if (slots_[id].gen == gen) KillEntry(id, true);
    ++count;
  }
  return count;
}

int Tweens::Complete(const Object* target) {
  if (!target) return 0;
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (const Entry& e : entries_)
    if (e.target == target && !(e.flags & (kDead | kNested))) found.emplace_back(e.id, slots_[e.id].gen);
  for (auto [id, gen] : found)
    if (slots_[id].gen == gen) CompleteEntry(id);
  // Counts the tweens found, including those an earlier callback killed before their turn.
  return static_cast<int>(found.size());
}

int Tweens::Pause(const Object* target) {
  int count = 0;
  for (Entry& e : entries_)
    if (target && e.target == target && !(e.flags & (kDead | kNested))) {
      e.flags &= ~kPlaying;
      ++count;
    }
  return count;
}

int Tweens::Play(const Object* target) {
  int count = 0;
  for (Entry& e : entries_)
    if (target && e.target == target && !(e.flags & (kDead | kNested))) {
      // A tween at its end has nothing left to play forward, so it stays paused, though it is
      // still counted.
      if (!(e.flags & kComplete) || (e.flags & kBackwards)) e.flags |= kPlaying;
      ++count;
    }
  return count;
}

// Paused tweens count as well. One whose target has died doesn't, even if Update hasn't removed it
// yet.
bool Tweens::IsTweening(const Object* target) const {
  if (!target) return false;
  for (const Entry& e : entries_)
    if (e.target == target && !(e.flags & (kDead | kNested)) && !e.IsTargetDead()) return true;
  return false;
}

int Tweens::ActiveCount() const {
  int count = 0;
  for (const Entry& e : entries_)
    if (!(e.flags & (kDead | kNested)) && !e.IsTargetDead()) ++count;
  return count;
}

void Tweens::CompleteEntry(uint32_t id) {
  Entry& e = At(id);
  if (e.loops < 0) {
    // An endless loop ends the cycle it is in.
    int64_t loop;
    double local;
    e.Where(e.position, loop, local);
    // In cycle index 2 the count becomes 3, which gives the tween a finite end to jump to. The
    // change is kept, so it is no longer endless afterwards.
    e.loops = static_cast<int32_t>(std::min<int64_t>(loop + 1, std::numeric_limits<int32_t>::max()));
  }
  e.flags &= ~kBackwards;
  Goto(id, e.Total(), true);
}

// ---------------------------------------------------------------------------------------------
// Sequences

bool Tweens::Editable(uint32_t seqId, const char* what) {
  Entry& s = At(seqId);
  if (s.kind != kSequence) return false;
  // Span keeps a reference to the items across callbacks, so they must not change after the start.
  // Once nested, the length has already been used to place the sequence in its parent.
  if (s.flags & (kStarted | kNested)) {
    Log::Warning(fmt::format("{} ignored: a sequence cannot change once it has started or is nested", what));
    return false;
  }
  return true;
}

bool Tweens::AddToSequence(uint32_t seqId, const Tween& t, int mode, float at) {
  if (!Editable(seqId, "Adding to a sequence")) return false;
  Entry* child = (Live(t.mgr_) == this) ? Resolve(t.id_, t.gen_) : nullptr;
  if (!child || child->id == seqId || (child->flags & kNested)) {
    Log::Warning("A tween could not go into a sequence: it is gone, already nested or the sequence itself");
    return false;
  }
  if (child->loops < 0) {
    Log::Warning("An endless tween inside a sequence plays one cycle");
    child->loops = 1;
  }
  // Nested entries are skipped by Update and moved by Span from here on. kCaptured stays, so a
  // tween that had already read its start value keeps it.
  child->flags = static_cast<uint16_t>((child->flags | kNested) & ~(kPlaying | kStarted | kComplete | kBackwards));
  child->position = 0;
  child->parent = seqId;
  const double length = child->delay + child->duration * child->loops;
  const uint32_t childId = child->id;
  Entry& s = At(seqId);
  Extra& ex = ExtraOf(s);
  double start = 0;
  // Appending A (1 s) and B (0.5 s) starts them at 0 and 1; joining C (2 s) starts it at 1 and
  // stretches the duration to 3. Prepending 1 s then moves these three to 1, 2 and 2, and the end
  // to 4.
  switch (mode) {
    case 0: start = s.duration; break;         // append
    case 1: start = ex.lastStart; break;       // join
    case 2: start = std::max(0.f, at); break;  // insert
    case 3:                                    // prepend
      for (Item& it : ex.items) it.start += length;
      s.duration += length;
      start = 0;
      break;
  }
  // A later Join lines up with this element, wherever it was placed.
  ex.lastStart = start;
  s.duration = std::max(s.duration, start + length);
  Item item;
  item.start = start;
  item.id = childId;
  InsertItem(ex.items, std::move(item));
  return true;
}

// Keeps the items sorted by start, which Span's early exit relies on. upper_bound puts a new item
// after those with an equal start, so ties play in the order they were added.
void Tweens::InsertItem(std::vector<Item>& items, Item item) {
  auto at = std::upper_bound(items.begin(), items.end(), item.start,
                             [](double s, const Item& it) { return s < it.start; });
  items.insert(at, std::move(item));
}

}  // namespace engine
