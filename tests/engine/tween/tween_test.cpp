/*
 * Drives tweens by stepping a world by hand, then compares the animated values, callback counts
 * and handle states with figures worked out for that moment. The ease curves are checked as plain
 * functions; the other tests share a fixture that owns the world and one float to animate. A tween
 * reaches its value through a getter and a setter, so a check after a step sees what the setter
 * last wrote. Many tests choose the linear ease to keep the expected value a simple fraction of
 * the way. Variables captured by reference must outlive the last step that can still run the
 * tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

// The order of the members matters: they are initialised as declared, so the world exists before
// Tweens::Current() is asked for the tweens that its steps advance.
struct TweenTest : ::testing::Test {
  World world;
  Tweens& tweens = Tweens::Current();
  float value = 0;

  // The lambdas capture the fixture, so every tween made here animates the same float. Two running
  // at once would overwrite each other, which is why tests that need a second value bring their
  // own variable. No ease is set, so callers get the default unless they chain SetEase.
  Tween ValueTo(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  Transform* MakeTransform(const char* name = "T") { return GameObject::Create(name)->transform(); }
};

// ---------------------------------------------------------------------------------------------
// Eases

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  // Walking the enum means a newly added ease is covered without touching the test. Equality is
  // exact because a tween must land on its end value, not near it, and times outside 0..1 must
  // clamp to the ends.
  for (const auto& m : EnumMembers<Ease>()) {
    EXPECT_EQ(EaseValue(m.value, 0), 0.f) << m.name;
    EXPECT_EQ(EaseValue(m.value, 1), 1.f) << m.name;
    EXPECT_EQ(EaseValue(m.value, -0.5f), 0.f) << m.name;
    EXPECT_EQ(EaseValue(m.value, 1.5f), 1.f) << m.name;
  }
}

// The expected values follow from the formulas. OutQuad at 0.5 is 1 - 0.5² = 0.75; InOutQuad at
// 0.25 is 2 × 0.25² = 0.125, and at 0.75 it mirrors that as 1 - 0.125 = 0.875.
TEST(EaseTest, KnownPointsOfTheCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f) << EnumName(c.ease) << " " << c.t;
}

TEST(EaseTest, OutBackOvershootsAboveOneThenSettles) {
  float peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.f));
  // The classic overshoot of 1.70158 peaks about 10 % past the end.
  EXPECT_NEAR(peak, 1.1f, 0.005f);
  // InBack pulls back below zero before it moves forward: at 0.3 the cubic gives 0.09 × (2.70158 ×
  // 0.3 - 1.70158), about -0.08.
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.f);
  // A larger overshoot goes further.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.f), EaseValue(Ease::OutBack, 0.6f));
}

// ---------------------------------------------------------------------------------------------
// Single tweens

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
  int completed = 0;
  Tween t = ValueTo(1, 1).OnComplete([&] { ++completed; });
  world.Step(0.5f);
  EXPECT_NEAR(value, 0.75f, 1e-6f);
  EXPECT_TRUE(t.IsActive());
  world.Step(0.25f);
  // Out-quad at 0.75 is 1 - 0.25² = 0.9375.
  EXPECT_NEAR(value, 0.9375f, 1e-6f);
  world.Step(0.25f);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  // A further step after the end shows that completion is reported once and that the finished
  // tween has left the active count.
  world.Step(0.5f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, FrameTimesThatSumToTheDurationFinishOnTheLastFrame) {
  // 0.1f three times falls a hair short of 0.3f in float arithmetic.
  bool done = false;
  ValueTo(5, 0.3f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  for (int i = 0; i < 3; ++i) world.Step(0.1f);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 5.f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds) {
  bool started = false;
  ValueTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
  world.Step(0.25f);
  EXPECT_FALSE(started);
  value = 4;  // written by someone else during the delay: the tween starts from here
  // The delay ends exactly on this step, so OnStart fires with no time left over for movement and
  // the value stays at 4.
  world.Step(0.25f);
  EXPECT_TRUE(started);
  EXPECT_EQ(value, 4.f);
  world.Step(0.5f);
  // Half of the way from 4 to 10 is 7. A start value read at creation would have given 5.
  EXPECT_NEAR(value, 7.f, 1e-5f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    float at1_25, atEnd;
  } cases[] = {{LoopType::Restart, 2.5f, 10.f}, {LoopType::Yoyo, 7.5f, 10.f}};
  for (const Case& c : cases) {
    value = 0;
    int steps = 0;
    Tween t = ValueTo(10, 1).SetEase(Ease::Linear).SetLoops(3, c.type).OnStepComplete([&] { ++steps; });
    // One step crosses the loop boundary and carries 0.25 into the second cycle. Restart begins
    // again from 0 and reads 2.5, while Yoyo runs back from 10 and reads 7.5.
    world.Step(1.25f);
    EXPECT_NEAR(value, c.at1_25, 1e-4f) << EnumName(c.type);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // Brings the total to 3, ending the second and third cycles in one step, and OnStepComplete
    // must still fire for both. The third yoyo cycle runs forwards, so both loop types finish at
    // 10.
    world.Step(1.75f);
    EXPECT_EQ(value, c.atEnd) << EnumName(c.type);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, KeptTweenPlaysBackwardsFromItsEnd) {
  int rewinds = 0;
  // Without SetAutoKill(false) the tween would be gone once complete, and there would be nothing
  // left to play backwards.
  Tween t = ValueTo(8, 1).SetEase(Ease::Linear).SetAutoKill(false).OnRewind([&] { ++rewinds; });
  world.Step(1);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.PlayBackwards();
  world.Step(0.25f);
  // A quarter second back from the end leaves 0.75 of the way, and 0.75 × 8 = 6.
  EXPECT_NEAR(value, 6.f, 1e-5f);
  EXPECT_FALSE(t.IsComplete());
  world.Step(0.75f);
  EXPECT_EQ(value, 0.f);
  EXPECT_EQ(rewinds, 1);
  // Reaching the start while playing backwards does not kill a kept tween, so it can be sent
  // forwards again.
  EXPECT_TRUE(t.IsActive());
  t.PlayForward();
  world.Step(0.5f);
  EXPECT_NEAR(value, 4.f, 1e-5f);
}

TEST_F(TweenTest, EndlessYoyoKeepsSwingingBetweenItsEnds) {
  Tween t = ValueTo(2, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  float lo = 1e9f, hi = -1e9f;
  // 600 frames are 10 seconds, or 20 half-second cycles. A frame moves the value by about 0.067,
  // so the samples can miss a turning point by up to about 0.033; the tolerance of 0.05 below
  // allows for that.
  for (int i = 0; i < 600; ++i) {
    world.Step(1 / 60.f);
    lo = std::min(lo, value);
    hi = std::max(hi, value);
  }
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(lo, 0.f, 0.05f);
  EXPECT_NEAR(hi, 2.f, 0.05f);
  // An endless tween has no total length and reports -1.
  EXPECT_EQ(t.Duration(), -1.f);
}

TEST_F(TweenTest, RelativeAndFrom) {
  value = 3;
  // Relative makes the given value an offset from the start: 3 + 2 = 5.
  ValueTo(2, 1).SetRelative().SetEase(Ease::Linear);
  world.Step(1);
  EXPECT_EQ(value, 5.f);

  value = 1;
  // From swaps the ends: the tween runs from the given 9 back to the 1 that was there, passing 5
  // at half time.
  ValueTo(9, 1).From().SetEase(Ease::Linear);
  EXPECT_EQ(value, 9.f);  // jumps to the given value at once
  world.Step(0.5f);
  EXPECT_NEAR(value, 5.f, 1e-5f);
  world.Step(0.5f);
  EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, IgnoringTimeScaleRunsWhileTheGameIsPaused) {
  float other = 0;
  Tween scaled = ValueTo(1, 1).SetEase(Ease::Linear);
  tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
  // With the scale at 0 a step gives the scaled tween no time at all, while the one that ignores
  // the scale still advances by the full half second.
  Time::SetTimeScale(0);
  world.Step(0.5f);
  EXPECT_EQ(value, 0.f);
  EXPECT_NEAR(other, 0.5f, 1e-6f);
  // Back to normal speed, the scaled tween resumes from 0 and not from where it would have been
  // without the pause.
  Time::SetTimeScale(1);
  world.Step(0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
  EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTest, TweensRunAfterUpdateAndBeforeLateUpdate) {
  // Update creates a single tween, guarded by made, and LateUpdate records the value it sees in
  // that same frame. If tweens ran before Update or after LateUpdate, the first recorded value
  // would be 0. The pointer v has to be set before the first step, since both methods use it.
  struct Probe : Component {
    std::vector<float> seen;
    float* v = nullptr;
    bool made = false;
    void Update() override {
      if (made) return;
      made = true;
      Tweens::Current().To([this] { return *v; }, [this](float x) { *v = x; }, 1.f, 1).SetEase(Ease::Linear);
    }
    void LateUpdate() override { seen.push_back(*v); }
  };
  auto* probe = GameObject::Create("P")->AddComponent<Probe>();
  probe->v = &value;
  world.Step(0.25f);  // Update makes the tween; the tween phase advances it before LateUpdate
  world.Step(0.25f);
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_NEAR(probe->seen[0], 0.25f, 1e-6f);
  EXPECT_NEAR(probe->seen[1], 0.5f, 1e-6f);
}

TEST_F(TweenTest, VectorAndColourShortcutsAndGenericTypes) {
  Transform* t = MakeTransform();
  // Distinct coordinates show up a shortcut that writes the whole vector: x goes from 1 to 11, so
  // halfway it is 6, while 2 and 3 must stay.
  t->localPosition = {1, 2, 3};
  TweenScale(t, 2.f, 1).SetEase(Ease::Linear);
  TweenLocalMoveX(t, 11, 1).SetEase(Ease::Linear);
  TweenLocalRotateZ(t, 90, 1).SetEase(Ease::Linear);
  Color c = Color::black();
  tweens.To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 1, 1, 0), 1).SetEase(Ease::Linear);
  Vec2 p{0, 0};
  tweens.To([&] { return p; }, [&](Vec2 v) { p = v; }, Vec2(4, -4), 1).SetEase(Ease::Linear);
  world.Step(0.5f);
  EXPECT_EQ(t->localScale, Vec3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(t->localPosition, Vec3(6, 2, 3));  // only x moves
  EXPECT_NEAR(t->localEulerZ, 45.f, 1e-5f);
  // Alpha is interpolated like the other channels, from black's 1 down to 0, so all four meet at
  // 0.5.
  EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(p, Vec2(2, -2));
}

// ---------------------------------------------------------------------------------------------
// Punch

TEST_F(TweenTest, PunchShakesAroundItsStartAndEndsExactlyThere) {
  Transform* t = MakeTransform();
  t->localScale = {1.2f, 1.2f, 1.2f};
  Tween p = PunchScale(t, {-0.1f, -0.1f, -0.1f}, 0.2f, 6, 0.4f);
  float lo = 10, hi = -10;
  // Twelve frames of 1/60 add up to the punch's 0.2 seconds, so the last frame must put the start
  // value back.
  for (int i = 0; i < 12; ++i) {
    world.Step(1 / 60.f);
    lo = std::min(lo, t->localScale.x);
    hi = std::max(hi, t->localScale.x);
  }
  EXPECT_LT(lo, 1.13f);  // dips most of the way to 1.1
  EXPECT_GE(lo, 1.1f - 1e-6f);
  EXPECT_GT(hi, 1.2f);  // and springs back past the start, by at most elasticity × punch
  // The bound is 1.2 + 0.4 × 0.1 = 1.24.
  EXPECT_LE(hi, 1.24f + 1e-6f);
  EXPECT_EQ(t->localScale, Vec3(1.2f, 1.2f, 1.2f));
  EXPECT_FALSE(p.IsActive());

  // Rotation and position punches, and a generic one, land back on their start values too.
  t->localEulerZ = 30;
  t->localPosition = {5, 6, 0};
  PunchRotation(t, 20, 0.5f, 3, 1);
  PunchPosition(t, {3, 0, 0}, 0.5f, 8, 0.5f);
  value = 2;
  tweens.Punch([this] { return value; }, [this](float v) { value = v; }, 1.f, 0.5f, 1, 0);
  world.Step(0.2f);
  EXPECT_NE(t->localEulerZ, 30.f);
  EXPECT_GE(value, 2.f);  // elasticity 0 never swings past the start
  // The total of 0.51 is just past the 0.5 that these three punches last, so rounding in the step
  // sum cannot leave one unfinished.
  world.Step(0.31f);
  EXPECT_EQ(t->localEulerZ, 30.f);
  EXPECT_EQ(t->localPosition, Vec3(5, 6, 0));
  EXPECT_EQ(value, 2.f);
}

// ---------------------------------------------------------------------------------------------
// Kill, targets and destroyed objects

TEST_F(TweenTest, KillByTargetStopsWithoutCompleting) {
  Transform* a = MakeTransform("A");
  Transform* b = MakeTransform("B");
  int completeA = 0, killA = 0, completeB = 0;
  TweenScale(a, 2.f, 1).OnComplete([&] { ++completeA; }).OnKill([&] { ++killA; });
  TweenLocalMoveX(a, 5, 1).OnComplete([&] { ++completeA; });
  Tween tb = TweenScale(b, 2.f, 1).OnComplete([&] { ++completeB; });
  world.Step(0.5f);
  const Vec3 stopped = a->localScale;
  EXPECT_TRUE(tweens.IsTweening(a));
  // The shortcuts register the transform as the target, so one call finds both tweens of a and
  // returns how many it killed. OnKill was set on one of the two, hence a killA of 1, and the
  // tween on b runs on to completion.
  EXPECT_EQ(tweens.Kill(a), 2);
  EXPECT_FALSE(tweens.IsTweening(a));
  world.Step(1);
  EXPECT_EQ(a->localScale, stopped);  // stays where it was
  EXPECT_EQ(completeA, 0);
  EXPECT_EQ(killA, 1);
  EXPECT_EQ(completeB, 1);
  EXPECT_EQ(b->localScale, Vec3(2, 2, 2));
  EXPECT_FALSE(tb.IsActive());

  // Kill with completion jumps to the end first.
  value = 0;
  int done = 0;
  // A tween made from a getter and setter knows nothing of any object; SetTarget ties it to one.
  Tween t = ValueTo(3, 1).SetTarget(a).OnComplete([&] { ++done; });
  world.Step(0.1f);
  t.Kill(true);
  EXPECT_EQ(value, 3.f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  ScopedLogCapture log;
  GameObject* go = GameObject::Create("Doomed");
  Transform* t = go->transform();
  int completes = 0, kills = 0;
  Tween scale = TweenScale(t, 3.f, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  // A sequence whose part animates the object, and a generic tween targeted at a component.
  Sequence seq = tweens.NewSequence().AppendInterval(0.1f).Append(TweenLocalMoveX(t, 9, 1)).OnComplete([&] {
    ++completes;
  });
  struct Holder : Component {
    float v = 0;
  };
  auto* h = go->AddComponent<Holder>();
  // The lambdas hold a raw pointer, so the component is also passed as the target; that is what
  // lets the tween end with the object and not write into freed memory.
  tweens.To([h] { return h->v; }, [h](float x) { h->v = x; }, 1.f, 1, h).OnComplete([&] { ++completes; });
  world.Step(0.3f);
  Destroy(go);
  world.Step(0.01f);  // destroyed at the end of this frame
  EXPECT_FALSE(scale.IsActive());
  world.Step(2);  // under ASan any write into the freed object would show here
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(completes, 0);
  // Losing the target runs neither callback, unlike an explicit Kill, which does run OnKill.
  EXPECT_EQ(kills, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Handles to them are harmless no-ops, and a new tween on the dead pointer is refused.
  scale.SetEase(Ease::Linear).Restart();
  seq.PlayBackwards();
  EXPECT_FALSE(TweenScale(nullptr, 1.f, 1).IsActive());
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "target is missing"));
}

TEST_F(TweenTest, CallbacksMayKillCreateAndControlTweensMidUpdate) {
  // Kill itself from its own update, kill a later tween, and start new ones from a completion.
  float a = 0, b = 0, c = 0;
  int aUpdates = 0;
  Tween tb = tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.f, 1);
  Tween ta = tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.f, 1);
  // The handle is captured by value, so the callback holds its own copy and can kill the tween
  // that is calling it.
  ta.OnUpdate([&, ta] {
    ++aUpdates;
    ta.Kill();
    tb.Kill();
  });
  int chained = 0;
  // Declared before it is assigned because the lambda passes itself on by reference to this
  // variable, which therefore has to live until the chain ends.
  std::function<void()> again;
  again = [&] {
    // A zero-length tween completes in the first frame that runs it. The delayed call makes
    // chained 1, and 49 tweens follow, each adding 1 to c; the 50th call makes no more, so c ends
    // at 49.
    if (++chained < 50) tweens.To([&] { return c; }, [&](float v) { c = v; }, c + 1, 0).OnComplete(again);
  };
  tweens.DelayedCall(0.01f, again);
  for (int i = 0; i < 60; ++i) world.Step(1 / 60.f);
  EXPECT_EQ(aUpdates, 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  // Even if b was advanced before the kill in that frame, out-quad at 1/60 gives only about 0.033.
  EXPECT_LT(b, 0.1f);
  EXPECT_EQ(chained, 50);  // one link per frame: tweens made by callbacks wait for the next frame
  EXPECT_EQ(c, 49.f);

  // A sequence that kills itself from one of its callbacks writes nothing after it.
  float q = 0;
  int seqDone = 0;
  Sequence ks = tweens.NewSequence();
  ks.Append(tweens.To([&] { return q; }, [&](float v) { q = v; }, 1.f, 0.5f))
      .AppendCallback([ks] { ks.Kill(); })
      .Append(tweens.To([&] { return q; }, [&](float v) { q = v; }, 5.f, 0.5f))
      .OnComplete([&] { ++seqDone; });
  // One step runs past the first part at 0.5 and through the callback that kills the sequence. The
  // remaining 0.25 must not reach the second part, or q would move on from 1 towards 5.
  world.Step(0.75f);
  world.Step(0.75f);
  EXPECT_EQ(q, 1.f);
  EXPECT_EQ(seqDone, 0);
  EXPECT_FALSE(ks.IsActive());

  // Restart from its own completion keeps a kept-alive tween going; KillAll from a callback.
  value = 0;
  int rounds = 0;
  Tween r = ValueTo(1, 0.1f).SetAutoKill(false);
  // The first two completions restart the tween and the third kills everything, from inside a
  // callback of one of the tweens being killed.
  r.OnComplete([&, r] {
    if (++rounds < 3) r.Restart();
    else tweens.KillAll();
  });
  for (int i = 0; i < 30; ++i) world.Step(0.05f);
  EXPECT_EQ(rounds, 3);
  EXPECT_FALSE(r.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandlesDoNotReachNewTweens) {
  Tween old = ValueTo(1, 1);
  old.Kill();
  float other = 0;
  Tween fresh = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1).SetEase(Ease::Linear);
  // The old handle died before fresh was created, so these calls must not pause or complete the
  // new tween, even if it took over the old one's place.
  old.Pause();
  old.Complete();
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old == fresh);
  world.Step(0.5f);
  EXPECT_NEAR(other, 0.5f, 1e-6f);
  EXPECT_TRUE(fresh.IsPlaying());
  // A default handle refers to no tween, tests as false and can be killed without effect.
  Tween empty;
  empty.Kill();
  EXPECT_FALSE(empty);
}

TEST_F(TweenTest, HandlesOutliveTheirWorld) {
  Tween survivor;
  {
    // A second world inside the fixture's. The tween is created while it exists and must end with
    // it, and the handle left behind still has to answer safely.
    World other;
    survivor = TweenTo([] { return 0.f; }, [](float) {}, 1.f, 1);
    EXPECT_TRUE(survivor.IsActive());
  }
  EXPECT_FALSE(survivor.IsActive());
  survivor.Kill();
}

// ---------------------------------------------------------------------------------------------
// Sequences

TEST_F(TweenTest, SequenceTimingOfAppendJoinInsertIntervalAndCallbacks) {
  float x = 0, y = 0, z = 0;
  std::vector<std::string> events;
  // The inner lambdas capture v by reference, which binds them to the caller's float and not to
  // the parameter, so they stay valid after the helper returns.
  auto to = [&](float& v, float end, float d) {
    return tweens.To([&v] { return v; }, [&v](float n) { v = n; }, end, d).SetEase(Ease::Linear);
  };
  Sequence s = tweens.NewSequence()
                   .AppendCallback([&] { events.push_back("begin@" + std::to_string(Time::time())); })
                   .Append(to(x, 10, 1))           // 0 .. 1
                   .Join(to(y, 10, 0.5f))          // 0 .. 0.5
                   .AppendInterval(0.5f)           // 1 .. 1.5
                   .Append(to(x, 0, 1))            // 1.5 .. 2.5, from 10
                   .Insert(0.25f, to(z, 1, 0.5f))  // 0.25 .. 0.75
                   .InsertCallback(2, [&] { events.push_back("two"); })
                   .OnComplete([&] { events.push_back("done"); });
  // Join and Insert overlap parts that are already there and end before 1, so only the appended 1
  // + 0.5 + 1 count towards the length.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  world.Step(0.25f);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  EXPECT_NEAR(y, 5, 1e-5f);
  // The inserted tween begins exactly now, so it has not moved yet.
  EXPECT_EQ(z, 0.f);
  world.Step(0.25f);
  EXPECT_EQ(y, 10.f);
  EXPECT_NEAR(z, 0.5f, 1e-5f);
  world.Step(0.75f);  // 1.25: in the interval
  EXPECT_EQ(x, 10.f);
  EXPECT_EQ(z, 1.f);
  world.Step(0.5f);  // 1.75
  // A quarter of the way from 10 to 0. The second move reads its start when it is reached; read at
  // building time, it would have been 0 and nothing would move.
  EXPECT_NEAR(x, 7.5f, 1e-5f);
  // The callback at position 0 runs in the first step, when the clock already shows 0.25, and not
  // when the sequence is built.
  EXPECT_EQ(events, (std::vector<std::string>{"begin@" + std::to_string(0.25f)}));
  world.Step(0.5f);  // 2.25
  EXPECT_EQ(events.back(), "two");
  world.Step(0.25f);
  EXPECT_EQ(x, 0.f);
  EXPECT_EQ(events, (std::vector<std::string>{"begin@" + std::to_string(0.25f), "two", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PrependAndDelayShiftTheTimeline) {
  float x = 0;
  Sequence s = tweens.NewSequence()
                   .Append(tweens.To([&] { return x; }, [&](float v) { x = v; }, 4.f, 1).SetEase(Ease::Linear))
                   .PrependInterval(0.5f)
                   .SetDelay(0.25f);
  // The move begins at 0.25 + 0.5 = 0.75, so at 0.7 nothing may have been written.
  world.Step(0.7f);
  EXPECT_EQ(x, 0.f);
  world.Step(0.3f);  // 1.0: 0.25 delay + 0.5 interval, then 0.25 into the move
  EXPECT_NEAR(x, 1.f, 1e-5f);
  // The length includes the prepended interval but not the delay: 0.5 + 1.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
}

TEST_F(TweenTest, LoopingSequenceComesBackToItsStartEveryCycle) {
  // A swinging marker: five rotations, each from where the last one ended, then a pause; for ever.
  Transform* t = MakeTransform();
  t->localEulerZ = -10;
  const float z = -10, swing = 15, half = 0.25f;
  Sequence s = tweens.NewSequence().SetTarget(t);
  for (float to : {z + swing, z - swing, z + swing, z - swing, z})
    s.Append(TweenLocalRotateZ(t, to, half).SetEase(Ease::InOutSine));
  s.AppendInterval(1).SetLoops(-1);
  float lo = 1e9f, hi = -1e9f;
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int i = 0; i < 135; ++i) {  // 2.25 s at 60 fps
      world.Step(1 / 60.f);
      lo = std::min(lo, t->localEulerZ);
      hi = std::max(hi, t->localEulerZ);
    }
    // A cycle ends with the pause, so the marker must be standing exactly where the last rotation
    // left it. Any drift would carry over into the following cycles.
    EXPECT_EQ(t->localEulerZ, z) << "cycle " << cycle;
  }
  EXPECT_NEAR(lo, -25.f, 1e-3f);
  EXPECT_NEAR(hi, 5.f, 1e-3f);
  EXPECT_TRUE(s.IsActive());
  // The nested rotations animate t as well, but the sequence counts as one and takes its parts
  // with it.
  EXPECT_EQ(tweens.Kill(t), 1);
  EXPECT_FALSE(s.IsActive());

  // Restart loops put every part back to its start value when a new cycle begins.
  float x = 0;
  int cycles = 0;
  Sequence r = tweens.NewSequence()
                   .Append(tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1).SetEase(Ease::Linear))
                   .SetLoops(3)
                   .OnStepComplete([&] { ++cycles; });
  world.Step(1.25f);
  // The new cycle put x back to 0 and is a quarter of the way in. Without the reset the move would
  // have started and ended at 10.
  EXPECT_NEAR(x, 2.5f, 1e-4f);
  world.Step(5);  // one long frame over the rest
  EXPECT_EQ(x, 10.f);
  EXPECT_EQ(cycles, 3);
  EXPECT_FALSE(r.IsActive());
}

TEST_F(TweenTest, KeptSequencePlaysBackwardsToItsStartAndRestarts) {
  // A drawer: slides in and fades in together; a second press plays the same animation back.
  Transform* drawer = MakeTransform();
  drawer->localPosition.x = 300;
  float alpha = 0;
  int completes = 0, rewinds = 0;
  Sequence s = tweens.NewSequence().SetAutoKill(false);
  // Paused before anything is appended, so that the steps below do not start it; a sequence that
  // has started refuses new parts.
  s.Pause();
  s.Append(TweenLocalMoveX(drawer, 0, 0.35f))
      .Join(tweens.To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.f, 0.35f))
      .OnComplete([&] { ++completes; })
      .OnRewind([&] { ++rewinds; });
  world.Step(0.1f);
  EXPECT_EQ(drawer->localPosition.x, 300.f);  // paused
  // Restart also lifts the pause.
  s.Restart();
  world.StepSeconds(0.35f, 0.05f);
  EXPECT_EQ(drawer->localPosition.x, 0.f);
  EXPECT_EQ(alpha, 1.f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(s.IsActive());
  EXPECT_TRUE(s.IsComplete());
  EXPECT_FALSE(s.IsPlaying());

  s.PlayBackwards();
  world.Step(0.1f);
  EXPECT_GT(drawer->localPosition.x, 0.f);
  EXPECT_LT(alpha, 1.f);
  // Together with the step above this is 0.4 seconds, more than the 0.35 needed, so playback must
  // stop at the start and report one rewind.
  world.StepSeconds(0.3f, 0.05f);
  EXPECT_EQ(drawer->localPosition.x, 300.f);
  EXPECT_EQ(alpha, 0.f);
  EXPECT_EQ(rewinds, 1);
  EXPECT_TRUE(s.IsActive());

  s.Restart();  // and again from the start
  world.Step(0.175f);
  EXPECT_GT(drawer->localPosition.x, 0.f);
  // Out-quad has covered 0.75 at half time, leaving 300 × 0.25 = 75.
  EXPECT_LT(drawer->localPosition.x, 150.f);  // out-quad: past halfway at half time
  world.Step(0.175f);
  EXPECT_EQ(drawer->localPosition.x, 0.f);
  EXPECT_EQ(completes, 2);

  // Goto and Complete, Rewind.
  s.Goto(0.175f);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_NEAR(alpha, 0.75f, 1e-5f);
  s.Rewind();
  EXPECT_EQ(alpha, 0.f);
  EXPECT_EQ(drawer->localPosition.x, 300.f);
  // Completing jumps to the end even from the paused, rewound state, and runs OnComplete a third
  // time.
  s.Complete();
  EXPECT_EQ(alpha, 1.f);
  EXPECT_EQ(completes, 3);
  s.Kill();
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, NestedSequencesAndYoyoSequence) {
  float x = 0, y = 0;
  auto to = [&](float& v, float end) {
    return tweens.To([&v] { return v; }, [&v](float n) { v = n; }, end, 1).SetEase(Ease::Linear);
  };
  Sequence inner = tweens.NewSequence().Append(to(y, 1)).Append(to(y, 0));
  Sequence outer = tweens.NewSequence().Append(to(x, 1)).Append(inner).SetLoops(2, LoopType::Yoyo);
  EXPECT_TRUE(inner.IsNested());
  // Passing false leaves the loops out, giving 1 + 2 for a single cycle; both cycles together take
  // 6.
  EXPECT_FLOAT_EQ(outer.Duration(false), 3.f);
  world.Step(1.5f);
  EXPECT_EQ(x, 1.f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  // 0.5 into the reversed cycle is position 2.5 of the timeline, inside the inner sequence's way
  // back from 1 to 0, so y is 0.5 again.
  world.Step(2.0f);  // 3.5: half a second back into the reversed cycle
  EXPECT_EQ(x, 1.f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  // The total is now 6. Two yoyo cycles end where the first began, so both values return to 0.
  world.Step(2.5f);
  EXPECT_EQ(x, 0.f);
  EXPECT_EQ(y, 0.f);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, MisuseOfSequencesIsRefusedWithAWarning) {
  ScopedLogCapture log;
  Sequence s = tweens.NewSequence().AppendInterval(1);
  Tween t = ValueTo(1, 1);
  s.Append(t);
  s.Append(t);  // already nested
  world.Step(0.1f);
  s.Append(ValueTo(2, 1));  // started: frozen
  // The interval plus t makes 2; neither the repeated append nor the late one added anything.
  EXPECT_FLOAT_EQ(s.Duration(), 2.f);
  t.Kill();  // nested parts are driven by their sequence
  EXPECT_TRUE(t.IsActive());
  EXPECT_GE(log->Count(LogLevel::Warning,
                       "A tween could not go into a sequence: it is gone, already nested or the sequence itself"),
            1);
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "cannot change once it has started"));
  // Killing the sequence is what ends its parts, where killing t directly had no effect.
  s.Kill();
  EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------------------------------------
// UI shortcuts

TEST_F(TweenTest, UiShortcutsFadeColourAndSlide) {
  // Created with a RectTransform in place of the plain transform, which is what makes the
  // static_cast below valid.
  GameObject* go = GameObject::CreateWith<ui::RectTransform>("Panel");
  auto* rt = static_cast<ui::RectTransform*>(go->transform());
  auto* group = go->AddComponent<ui::CanvasGroup>();
  auto* image = go->AddComponent<ui::Image>();
  rt->SetAnchoredPosition({-1000, 40});
  group->alpha = 0;
  image->color = Color(1, 0, 0, 1);
  TweenAnchorPosX(rt, 0, 1).SetEase(Ease::Linear);
  TweenFade(group, 1, 1).SetEase(Ease::Linear);
  TweenFade(image, 0, 1).SetEase(Ease::Linear);
  world.Step(0.5f);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(-500, 40));
  EXPECT_NEAR(group->alpha, 0.5f, 1e-6f);
  // The fade changes alpha alone and leaves the red as it was.
  EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f));
  world.Step(0.5f);
  // The earlier fade has finished by now, so it does not compete with this tween for the image's
  // colour.
  TweenColor(image, Color(0, 0, 1, 1), 1).SetEase(Ease::Linear);
  TweenAnchorPos(rt, {10, 10}, 1);
  world.Step(1);
  EXPECT_EQ(image->color, Color(0, 0, 1, 1));
  EXPECT_EQ(rt->anchoredPosition(), Vec2(10, 10));
  EXPECT_EQ(group->alpha, 1.f);
  PunchAnchorPos(rt, {0, 20}, 0.3f, 4, 1);
  world.Step(0.1f);
  EXPECT_NE(rt->anchoredPosition(), Vec2(10, 10));
  world.Step(0.2f);
  EXPECT_EQ(rt->anchoredPosition(), Vec2(10, 10));
  TweenAnchorPos3D(rt, {0, 0, 5}, 1);
  world.Step(1);
  EXPECT_EQ(rt->anchoredPosition3D(), Vec3(0, 0, 5));
  // Finished tweens are no longer registered with their target, so there is nothing left to kill.
  EXPECT_EQ(tweens.Kill(image), 0);
}

}  // namespace
