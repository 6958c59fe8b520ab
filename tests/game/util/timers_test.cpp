/*
 * Steps timers by hand or through a world and compares the exact step or frame on which their
 * callbacks run. AliveTime and the fixed-step helpers of TimeExtensions advance by the fixed delta
 * time when the test calls them, whereas Transition and LoopDelay run on a host component and
 * advance with world.Step. Callbacks record frames, values or labels in locals captured by
 * reference, which are compared once the steps are done. Many tests use binary fractions such as
 * 0.25 or 1/32 as the step, so the sums are exact and can be compared for equality.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/util/AliveTime.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/LoopDelaySystem.h"
#include "game/util/TimeExtensions.h"

using engine::LogLevel;

namespace {

class Host : public engine::Component {};

struct TimersTest : ::testing::Test {
  TimersTest() { engine::Log::SetConsoleEnabled(false); }
  engine::World world;
  // Members are initialised in order of declaration, so this has to stay below world: the world
  // then exists when the object is created.
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();

  void Steps(int n, float dt) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

// ---------------------------------------------------------------------------------------------
// AliveTime

TEST_F(TimersTest, TimeOutFiresOnTheStepWhoseFloatSumReachesTheDuration) {
  AliveTime timer;
  int fired = 0, firedOnStep = 0;
  int step = 0;
  // Both counters are captured by reference, so firedOnStep takes the loop's current step. Running
  // on to step 300 shows that the action does not fire a second time.
  timer.StartTime(5, [&] {
    ++fired;
    firedOnStep = step;
  });
  for (step = 1; step <= 300; ++step) timer.FixedUpDate();
  // 250 additions of 0.02f stay just below 5.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedOnStep, 251);
  EXPECT_FALSE(timer.On);
  EXPECT_EQ(timer.SurplusTime(), 0.f);
}

TEST_F(TimersTest, WithoutTimeOutActionTheTimerRunsUntilStopped) {
  AliveTime timer;
  // Sets a duration without a time-out action. The 50 steps of 0.02 s go far past 0.1 s, yet the
  // timer stays on, and the remaining time reads 0 instead of going negative.
  timer.Duration = 0.1f;
  timer.Start();
  for (int i = 0; i < 50; ++i) timer.FixedUpDate();
  EXPECT_TRUE(timer.On);
  EXPECT_GT(timer.AliveSecond, 0.9f);
  EXPECT_EQ(timer.SurplusTime(), 0.f);
  timer.Stop();
  const float frozen = timer.AliveSecond;
  timer.FixedUpDate();
  EXPECT_EQ(timer.AliveSecond, frozen);
}

TEST_F(TimersTest, IntervalStillRunsOnTheTimeOutStepAndNeverAfter) {
  engine::Time::SetFixedDeltaTime(0.25f);
  AliveTime timer;
  std::vector<std::string> trace;
  timer.SetInterval([&] { trace.push_back("tick"); }, 0.25f);
  timer.StartTime(0.5f, [&] { trace.push_back("over"); });
  for (int i = 0; i < 4; ++i) timer.FixedUpDate();
  // Step 1 reaches 0.25 s and ticks. Step 2 reaches 0.5 s, where the time-out runs first and the
  // tick due on that same step still follows. Steps 3 and 4 add nothing because the timer is off.
  EXPECT_EQ(trace, (std::vector<std::string>{"tick", "over", "tick"}));
}

TEST_F(TimersTest, GapsShorterThanAStepGiveOneCallPerStepAndKeepTheExcess) {
  AliveTime timer;
  std::vector<std::pair<float, float>> calls;
  // A gap of 0.01 s falls due twice in a step of 0.02 s, but the callback runs once per step. The
  // unused time piles up in rest: 0.01 after the first step, 0.02 after the second, 0.1 after the
  // tenth.
  timer.SetInterval([&](float alive, float rest) { calls.emplace_back(alive, rest); }, 0.01f, 0);
  timer.Start();
  for (int i = 0; i < 10; ++i) timer.FixedUpDate();
  ASSERT_EQ(calls.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(calls[i].first, 0.02f * (i + 1), 1e-5f);
    EXPECT_NEAR(calls[i].second, 0.01f * (i + 1), 1e-5f) << "the excess must carry over, step " << i + 1;
  }
  // LastAlive moves on by one gap per call, not to the current time: ten calls give 0.1 s, while
  // the timer has been alive for about 0.2 s.
  EXPECT_NEAR(timer.LastAlive, 0.1f, 1e-5f);
}

TEST_F(TimersTest, RandomGapsStayInRangeAndAreDrawnAfterTheCallThatEndsThePreviousOne) {
  engine::Random::InitState(1234);
  AliveTime timer;
  std::vector<float> callTimes, gapSeenInCall, gapAfterCall;
  // A gap of 1 with a spread of 0.5 gives gaps between 0.5 and 1.5 s.
  timer.SetInterval(
      [&](float alive, float) {
        callTimes.push_back(alive);
        gapSeenInCall.push_back(timer.LastInterval);
      },
      1, 0.5f);
  // The first gap is already drawn by SetInterval, and the check on gapSeenInCall[0] requires
  // Start to leave it alone.
  const float firstGap = timer.LastInterval;
  timer.Start();
  for (int i = 0; i < 2000; ++i) {
    // Comparing the size before and after the step tells whether the callback ran in it; if so,
    // LastInterval already holds the next gap.
    const std::size_t before = callTimes.size();
    timer.FixedUpDate();
    if (callTimes.size() > before) gapAfterCall.push_back(timer.LastInterval);
  }
  // 2000 steps of 0.02 s are about 40 s, and with gaps of at most 1.5 s that gives more than 20
  // calls. The check also protects the element accesses below.
  ASSERT_GT(callTimes.size(), 20u);
  EXPECT_EQ(gapSeenInCall[0], firstGap);
  bool varied = false;
  for (std::size_t i = 0; i < gapAfterCall.size(); ++i) {
    EXPECT_GE(gapAfterCall[i], 0.5f);
    EXPECT_LE(gapAfterCall[i], 1.5f);
    // Inside a call the gap that just ended is still in place; the next one is drawn afterwards.
    if (i + 1 < gapSeenInCall.size()) { EXPECT_EQ(gapSeenInCall[i + 1], gapAfterCall[i]); }
    if (i > 0 && gapAfterCall[i] != gapAfterCall[0]) varied = true;
  }
  EXPECT_TRUE(varied);
  for (std::size_t i = 1; i < callTimes.size(); ++i) {
    // Calls happen on whole steps, so the distance between two of them may differ from the drawn
    // gap by one step of 0.02 s, plus a little for rounding.
    EXPECT_GE(callTimes[i] - callTimes[i - 1], 0.5f - 0.021f);
    EXPECT_LE(callTimes[i] - callTimes[i - 1], 1.5f + 0.021f);
  }
}

TEST_F(TimersTest, FirstCallDelayCountsOnlyWhenSetAfterStart) {
  engine::Time::SetFixedDeltaTime(0.25f);
  engine::ScopedLogCapture cap;
  // Returns the number of the step that made the first call, or -1 if 100 steps pass without one.
  // Each run uses its own timer, so the three cases do not influence one another.
  auto firstCallStep = [](bool delayBeforeStart, bool delayAfterStart) {
    AliveTime timer;
    int calls = 0;
    timer.SetInterval([&] { ++calls; }, 1);
    if (delayBeforeStart) timer.SetLastInterval(2);
    timer.Start();
    if (delayAfterStart) timer.SetLastInterval(2);
    for (int step = 1; step <= 100; ++step) {
      timer.FixedUpDate();
      if (calls) return step;
    }
    return -1;
  };
  EXPECT_EQ(firstCallStep(false, false), 4);
  // Start discards a delay that was set before it, so the first call comes after the plain 1 s
  // gap: 4 steps of 0.25 s.
  EXPECT_EQ(firstCallStep(true, false), 4);
  EXPECT_EQ(firstCallStep(false, true), 12);  // 2 s plus one 1 s gap
  EXPECT_TRUE(cap->Contains(LogLevel::Info, "设置初次触发延迟2秒"));
}

TEST_F(TimersTest, RefreshAndExtendPostponeTheTimeOut) {
  engine::Time::SetFixedDeltaTime(0.25f);
  AliveTime timer;
  int fired = 0;
  timer.StartTime(1, [&] { ++fired; });
  for (int i = 0; i < 3; ++i) timer.FixedUpDate();
  EXPECT_EQ(timer.SurplusTime(), 0.25f);
  timer.RefreshTime();
  timer.ExtendTime(0.5f);
  EXPECT_TRUE(timer.On);
  // After 0.75 s of 1 s, the refresh sets the elapsed time back to 0 and the extension raises the
  // duration to 1.5 s. Five more steps reach 1.25 s; the sixth reaches 1.5 s and fires.
  EXPECT_EQ(timer.SurplusTime(), 1.5f);
  for (int i = 0; i < 5; ++i) timer.FixedUpDate();
  EXPECT_EQ(fired, 0);
  timer.FixedUpDate();
  EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, TimeOutActionMayRestartItsOwnTimer) {
  engine::Time::SetFixedDeltaTime(0.25f);
  AliveTime timer;
  std::vector<std::string> trace;
  auto label = std::make_shared<std::string>("second");  // a capture that dies with the replaced action
  timer.StartTime(0.25f, [&, label] {
    trace.push_back("first");
    // Replaces the action that is running at this moment. The push after it still reads a capture
    // of the old closure, so the timer has to keep that closure alive until it returns. The
    // restart must also survive the end of the old time-out, or "second" would never appear.
    timer.StartTime(0.5f, [&, label] { trace.push_back(*label); });
    trace.push_back("after restart");
  });
  for (int i = 0; i < 4; ++i) timer.FixedUpDate();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "after restart", "second"}));
}

// ---------------------------------------------------------------------------------------------
// Transition

struct Report {
  // The frame on which a progress value arrived, and the value. Equality compares whole lists of
  // reports, and the stream operator below lets a failed comparison print them readably.
  int64_t frame;
  float value;
  bool operator==(const Report&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Report& r) { return os << "{" << r.frame << ", " << r.value << "}"; }

TEST_F(TimersTest, ForwardTransitionWithKeepReportsFrameByFrame) {
  // 9/64 s frames keep every time exact and pass 3.5 s at an elapsed time of 3.515625.
  std::vector<Report> reports;
  int64_t endFrame = -1;
  ComponentExtensions::Transition(
      host,
      [&](float v) {
        reports.push_back({engine::Time::frameCount(), v});
      },
      0.5f, false, 3, [&] { endFrame = engine::Time::frameCount(); });
  // With a positive duration nothing is reported inside the call itself; the first report comes on
  // frame 1 with an elapsed time of 0.
  EXPECT_TRUE(reports.empty());
  Steps(30, 9.f / 64);
  // Frame n has an elapsed time of (n - 1) * 9/64 s, divided by the 0.5 s duration. Frame 2 gives
  // 0.140625 / 0.5 = 0.28125; frame 5 would give 1.125 and is capped at 1.
  std::vector<Report> expected = {{1, 0}, {2, 0.28125f}, {3, 0.5625f}, {4, 0.84375f}};
  for (int f = 5; f <= 25; ++f) expected.push_back({f, 1});
  // The rise of 0.5 s and the hold of 3 s end at 3.5 s. This frame is 0.015625 s past that, so the
  // value has already fallen by 0.015625 / 0.5 = 0.03125.
  expected.push_back({26, 0.96875f});  // the frame that passes 3.5 s: just below 1
  expected.push_back({27, 1});         // the final value, with end
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(endFrame, 27);
}

TEST_F(TimersTest, ReversedTransitionRisesFallsAndEndsOnZero) {
  std::vector<Report> reports;
  int64_t endFrame = -1;
  ComponentExtensions::Transition(
      host,
      [&](float v) {
        reports.push_back({engine::Time::frameCount(), v});
      },
      0.5f, true, 0, [&] { endFrame = engine::Time::frameCount(); });
  Steps(12, 3.f / 16);
  // Rises for 0.5 s, then falls for 0.5 s. Frame 4 is at 0.5625 s, so 1 - 0.0625 / 0.5 = 0.875.
  // Frame 7 is at 1.125 s and overshoots to -0.25; frame 8 then reports the exact 0 together with
  // the end.
  const std::vector<Report> expected = {{1, 0},    {2, 0.375f}, {3, 0.75f},  {4, 0.875f},
                                        {5, 0.5f}, {6, 0.125f}, {7, -0.25f},  // no lower cap
                                        {8, 0}};
  EXPECT_EQ(reports, expected);
  EXPECT_EQ(endFrame, 8);
}

TEST_F(TimersTest, DelayedCallRunsOneFrameAfterTheDurationIsReached) {
  int64_t endFrame = -1;
  auto handle = ComponentExtensions::Transition(host, 0.1f, [&] { endFrame = engine::Time::frameCount(); });
  EXPECT_TRUE(handle.IsRunning());
  // Elapsed time from frame 1: 0, 1/32, 2/32, 3/32, 4/32 (frame 5 reaches 0.1), end on frame 6.
  Steps(5, 1.f / 32);
  EXPECT_EQ(endFrame, -1);
  Steps(1, 1.f / 32);
  EXPECT_EQ(endFrame, 6);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TimersTest, NonPositiveDurationFinishesInsideTheCall) {
  struct Case {
    float duration;
    bool reverse;
    float expected;
  };
  // A duration of zero or less skips the progress and reports the final value, 1 forward or 0
  // reversed, followed by the end. No step is taken here, so both must happen before Transition
  // returns.
  for (const Case c : {Case{0, false, 1}, Case{0, true, 0}, Case{-1, false, 1}}) {
    std::vector<std::string> trace;
    ComponentExtensions::Transition(
        host, [&](float v) { trace.push_back("success " + std::to_string(v)); }, c.duration, c.reverse, 0,
        [&] { trace.push_back("end"); });
    EXPECT_EQ(trace, (std::vector<std::string>{"success " + std::to_string(c.expected), "end"}))
        << "duration " << c.duration << " reverse " << c.reverse;
  }
  bool ended = false;
  ComponentExtensions::Transition(host, 0.f, [&] { ended = true; });
  EXPECT_TRUE(ended);
  // A captureless completion must pick the progress form, never convert to the reverse flag.
  ComponentExtensions::Transition(
      host, [](float) {}, 0.f, [] {});
}

TEST_F(TimersTest, TransitionWithoutOwnerDoesNothingAndDiesWithItsOwner) {
  int calls = 0;
  // Even with a duration of 0, which otherwise completes inside the call, a null owner means that
  // neither callback runs and the handle is not running.
  auto none = ComponentExtensions::Transition(
      nullptr, [&](float) { ++calls; }, 0.f, [&] { ++calls; });
  EXPECT_FALSE(none.IsRunning());
  EXPECT_EQ(calls, 0);

  engine::Ref<Host> dead;
  int reports = 0;
  bool ended = false;
  {
    Host* doomed = engine::GameObject::Create("Doomed")->AddComponent<Host>();
    dead = doomed;
    ComponentExtensions::Transition(
        dead, [&](float) { ++reports; }, 1.f, [&] { ended = true; });
    engine::Destroy(doomed->gameObject());
  }
  Steps(1, 0.1f);  // the object lives until the end of this frame
  EXPECT_FALSE(dead);
  // The owner's last frame may still report progress, so the count is taken now and must not grow
  // during the later steps.
  const int reportsAtDestroy = reports;
  // Starting on an owner that is already gone behaves like the null owner above: no completion,
  // and a handle that is not running.
  auto late = ComponentExtensions::Transition(dead, 0.f, [&] { ++calls; });
  Steps(20, 0.1f);
  EXPECT_FALSE(late.IsRunning());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(reports, reportsAtDestroy);
  EXPECT_FALSE(ended);
}

// ---------------------------------------------------------------------------------------------
// LoopDelay

using Trace = std::vector<std::pair<int64_t, std::string>>;

TEST_F(TimersTest, LoopDelayOrderWithAndWithoutFunPriority) {
  struct Case {
    bool funPriority;
    Trace expected;
  };
  const Case cases[] = {
      {true, {{0, "f0"}, {2, "f1"}, {4, "f2"}, {6, "end"}}},   // call, then pause; the last pause too
      {false, {{2, "f0"}, {4, "f1"}, {6, "f2"}, {6, "end"}}},  // pause, then call; end right after
  };
  for (const Case& c : cases) {
    Trace trace;
    // Both cases run in the same world, so the second starts at a later frame; subtracting the
    // start makes its frames count from 0 as well.
    const int64_t first = engine::Time::frameCount();
    auto log = [&](std::string s) { trace.emplace_back(engine::Time::frameCount() - first, std::move(s)); };
    LoopDelaySystem::LoopDelay(
        host, 3, [&](int i) { log("f" + std::to_string(i)); }, 0.25f, c.funPriority, [&] { log("end"); });
    // A pause of 0.25 s takes two steps of 0.125 s. Three calls need three pauses in either order,
    // so both cases end on frame 6.
    Steps(10, 0.125f);
    EXPECT_EQ(trace, c.expected) << "funPriority " << c.funPriority;
  }
}

TEST_F(TimersTest, LoopDelayWithNothingToDoEndsAtOnce) {
  // With a count of zero or below, the loop calls neither fun nor a pause; the end runs before
  // LoopDelay returns, as no step follows.
  for (int num : {0, -2}) {
    std::vector<std::string> trace;
    LoopDelaySystem::LoopDelay(
        host, num, [&] { trace.push_back("fun"); }, 1.f, true, [&] { trace.push_back("end"); });
    EXPECT_EQ(trace, (std::vector<std::string>{"end"})) << num;
  }
}

TEST_F(TimersTest, LoopDelayPausesAtLeastOneHundredthOfASecond) {
  std::vector<int64_t> frames;
  int64_t endFrame = -1;
  LoopDelaySystem::LoopDelay(
      host, 3, [&] { frames.push_back(engine::Time::frameCount()); }, 0.001f, true,
      [&] { endFrame = engine::Time::frameCount(); });
  // 1/256 s frames: 0.01 s is passed after three of them.
  Steps(12, 1.f / 256);
  // The pause of 0.001 s is raised to 0.01 s. Each pause is measured from its own start and needs
  // three frames of 1/256 s, so the end falls on frame 9. Carrying the excess over would bring it
  // to frame 8, since 8/256 already exceeds 0.03.
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 3, 6}));
  EXPECT_EQ(endFrame, 9);
}

TEST_F(TimersTest, LoopDelayAsksForTheDelayBeforeEachCall) {
  std::vector<std::string> trace;
  LoopDelaySystem::LoopDelay(
      host, 2, [&](int i) { trace.push_back("fun " + std::to_string(i)); },
      [&](int i) {
        trace.push_back("delay " + std::to_string(i));
        return 0.25f * (i + 1);
      },
      true, [&] { trace.push_back("end"); });
  // The first delay is asked for and the first call made inside LoopDelay itself, before a step is
  // taken.
  EXPECT_EQ(trace, (std::vector<std::string>{"delay 0", "fun 0"}));
  Steps(2, 0.125f);  // t = 0.25
  EXPECT_EQ(trace.size(), 4u);
  Steps(3, 0.125f);  // t = 0.625: the second pause is 0.5 s and has not passed
  EXPECT_EQ(trace.size(), 4u);
  // Reaches t = 0.75 s, the first pause of 0.25 s plus the second of 0.5 s. The last pause is
  // waited out before the end.
  Steps(1, 0.125f);
  EXPECT_EQ(trace, (std::vector<std::string>{"delay 0", "fun 0", "delay 1", "fun 1", "end"}));
}

TEST_F(TimersTest, LoopDelayWalksAListThatGrowsWhileWalked) {
  auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  std::vector<std::string> trace;
  // The loop shares this list instead of copying it and has to look at its size again as it goes:
  // "c", appended during the first call, is still visited as index 2.
  LoopDelaySystem::LoopDelay<std::string>(
      host, list,
      [&](int i, std::string s) {
        trace.push_back(std::to_string(i) + s);
        if (i == 0) list->push_back("c");
      },
      0.1f, false, [&] { trace.push_back("end"); });
  EXPECT_TRUE(trace.empty());
  Steps(10, 0.125f);
  EXPECT_EQ(trace, (std::vector<std::string>{"0a", "1b", "2c", "end"}));

  std::vector<std::string> copied;
  // This vector is a temporary that is gone once the statement ends, while the second element is
  // due on a later step, so the loop has to keep its own storage for the values.
  LoopDelaySystem::LoopDelay(
      host, std::vector<int>{7, 8},
      [&](int i, int v) { copied.push_back(std::to_string(i) + ":" + std::to_string(v)); }, 0.1f, true,
      [&] { copied.push_back("end"); });
  Steps(4, 0.125f);
  EXPECT_EQ(copied, (std::vector<std::string>{"0:7", "1:8", "end"}));
}

// ---------------------------------------------------------------------------------------------
// TimeExtensions

TEST(TimeExtensionsTest, SecondsToTimeString) {
  // Minutes do not roll over into hours and have no upper limit: 3600 s gives "60:00", and 6000 s
  // needs three digits. Both parts are padded to at least two, so 65 s gives "01:05".
  const std::pair<int, const char*> cases[] = {{0, "00:00"},   {59, "00:59"},   {65, "01:05"},
                                               {299, "04:59"}, {3600, "60:00"}, {6000, "100:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(TimeExtensions::SecondsToTimeString(seconds), text) << seconds;
}

TEST_F(TimersTest, FixedOverTimeLogsEachStepAndResetsOnReaching) {
  engine::Time::SetFixedDeltaTime(0.25f);
  engine::ScopedLogCapture cap;
  float t = 0;
  int fired = 0;
  EXPECT_FALSE(TimeExtensions::FixedOverTime(t, 0.5f, [&] { ++fired; }));
  EXPECT_TRUE(TimeExtensions::FixedOverTime(t, 0.5f, [&] { ++fired; }));
  EXPECT_EQ(t, 0.f);
  EXPECT_EQ(fired, 1);
  // The value is logged after the step is added but before the reset, so the second entry reads
  // 0.5 and not 0.
  EXPECT_EQ(cap->Texts(LogLevel::Info), (std::vector<std::string>{"0.25", "0.5"}));
  EXPECT_TRUE(TimeExtensions::FixedOverTime(t, 0.f));  // no action: still answers
}

TEST_F(TimersTest, FixedIntervalDropsTheRemainder) {
  engine::Time::SetFixedDeltaTime(0.25f);
  float t = 0.2f;
  int fired = 0;
  TimeExtensions::FixedInterval(t, 0.4f, [&] { ++fired; });
  // 0.2 + 0.25 = 0.45 passes the 0.4 s interval, and the 0.05 left over is thrown away instead of
  // counting towards the next one.
  EXPECT_EQ(t, 0.f);
  EXPECT_EQ(fired, 1);
  // From 0 a single step reaches 0.25, short of 0.4, so the time is kept; the action may be left
  // out.
  TimeExtensions::FixedInterval(t, 0.4f);
  EXPECT_EQ(t, 0.25f);
}

}  // namespace
