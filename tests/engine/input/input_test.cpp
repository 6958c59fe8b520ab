/*
 * Drives the input layer through whole frames: each test builds a World, queues raw events on
 * Input::Current(), and checks the answers after World::Step has taken them in. Answers about a
 * change, such as down, up and the list of frame events, hold for the one frame that took the
 * event, while held state carries on. The last two tests cover the time an event carries, first as
 * stored with the frame and then as reported while a handler runs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, ClickInOneFrameIsDownThenUpInOrder) {
  World world;
  auto& in = Input::Current();
  // Two queued calls give three frame events: a move to the new position is put ahead of the
  // press.
  in.QueueMouseButton(0, true, {100, 200});
  in.QueueMouseButton(0, false, {100, 200});
  world.Step(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Down and up are both true for this frame, yet the button is not held, because the release came
  // last.
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_EQ(in.frameEvents().size(), 3u);
  EXPECT_EQ(in.frameEvents()[0].kind, PointerEvent::Kind::MouseMove);
  EXPECT_EQ(in.frameEvents()[1].kind, PointerEvent::Kind::MouseDown);
  EXPECT_EQ(in.frameEvents()[2].kind, PointerEvent::Kind::MouseUp);
  world.Step(0.016f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(in.frameEvents().empty());
}

TEST(Input, TouchPhasesAndTaps) {
  World world;
  auto& in = Input::Current();
  // 3 is the finger's id, while GetTouch takes an index into the current touches, hence
  // GetTouch(0) below.
  in.QueueTouch(3, TouchPhase::Began, {10, 10});
  world.Step(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  world.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  in.QueueTouch(3, TouchPhase::Moved, {20, 15});
  world.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 5));
  // Counted from the finger's last event, not its last frame: it began at 0.1 and moved at 0.3,
  // and the stationary frame between does not restart the count.
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.2f, 1e-4f);
  in.QueueTouch(3, TouchPhase::Ended, {20, 15});
  world.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Begins again 2 units away and one 0.1 s frame after the end, near enough in both to count as a
  // second tap.
  in.QueueTouch(3, TouchPhase::Began, {22, 15});
  world.Step(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST(Input, KeysHeldDownAndUp) {
  World world;
  auto& in = Input::Current();
  const KeyCode space = KeyFromName("space");
  in.QueueKey(space, true);
  world.Step(0.016f);
  EXPECT_TRUE(Input::GetKeyDown(space));
  EXPECT_TRUE(Input::GetKey(space));
  world.Step(0.016f);
  EXPECT_FALSE(Input::GetKeyDown(space));
  EXPECT_TRUE(Input::GetKey(space));
  in.QueueKey(space, false);
  world.Step(0.016f);
  EXPECT_TRUE(Input::GetKeyUp(space));
  EXPECT_FALSE(Input::GetKey(space));
}

TEST(Input, WheelAxisCountsATenthPerNotch) {
  World world;
  auto& in = Input::Current();
  // Each frame's value stands alone: if notches added up, the second pass would read -0.1 instead
  // of -0.2.
  for (float notches : {1.f, -2.f, 0.5f}) {
    in.QueueWheel(notches);
    world.Step(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), notches * 0.1f);
  }
  world.Step(0.016f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST(Input, TwoMovesOfAFingerInOneFrameCountFromTheEarlierFrame) {
  World world;
  auto& in = Input::Current();
  in.QueueTouch(1, TouchPhase::Began, {10, 10});
  world.Step(0.1f);
  in.QueueTouch(1, TouchPhase::Moved, {20, 10});
  in.QueueTouch(1, TouchPhase::Moved, {30, 10});
  world.Step(0.05f);
  const Touch t = Input::GetTouch(0);
  // From 10 at the earlier frame to 30 is 20; measuring from the first move in this frame would
  // give 10.
  EXPECT_EQ(t.deltaPosition, Vec2(20, 0));
  EXPECT_NEAR(t.deltaTime, 0.05f, 1e-5f);
}

// An event keeps its own time through the frame that takes it in, held to that frame's span
// (from the previous frame's time to its own); without one it happened at the frame's time.
TEST(InputEventTime, EachEventKeepsItsTimeHeldToItsFrame) {
  World world;
  auto& in = Input::Current();
  world.Step(0.5f);  // the next frame spans 0.5 to 0.6
  const KeyCode a = KeyFromName("a"), b = KeyFromName("b"), c = KeyFromName("c");
  struct Case {
    std::optional<double> at;
    double seen;
  };
  const Case cases[] = {
      {0.537, 0.537},                                   // between the two frames: as it is
      {0.2, 0.5},                                       // long past: the frame's start
      {0.9, 0.6},                                       // not yet: the frame's end
      {std::nullopt, 0.6},                              // no time of its own: the frame's
      {std::numeric_limits<double>::quiet_NaN(), 0.6},  // nonsense: the same
  };
  for (const Case& k : cases) in.QueueMouseButton(0, true, {10, 10}, k.at);
  in.QueueKey(a, true, 0.55);
  in.QueueKey(b, true);
  in.QueueKey(c, true, -3.0);
  in.QueueTouch(4, TouchPhase::Began, {5, 5}, 1, 0, 0.58);
  world.Step(0.1f);
  std::vector<double> downs;
  // Filtered by kind because the list also holds the pointer's move and the touch.
  for (const PointerEvent& e : in.frameEvents())
    if (e.kind == PointerEvent::Kind::MouseDown) downs.push_back(e.time);
  ASSERT_EQ(downs.size(), std::size(cases));
  for (std::size_t i = 0; i < downs.size(); ++i) EXPECT_NEAR(downs[i], cases[i].seen, 1e-6) << "case " << i;
  EXPECT_NEAR(in.frameEvents().back().time, 0.58, 1e-6);
  // Keys stay in the order they were queued, not in order of time: c comes last though its time is
  // the earliest. The times list runs parallel to this one.
  EXPECT_EQ(in.frameKeysDown(), (std::vector<KeyCode>{a, b, c}));
  ASSERT_EQ(in.frameKeyDownTimes().size(), 3u);
  EXPECT_NEAR(in.frameKeyDownTimes()[0], 0.55, 1e-6);
  EXPECT_NEAR(in.frameKeyDownTimes()[1], 0.6, 1e-6);
  EXPECT_NEAR(in.frameKeyDownTimes()[2], 0.5, 1e-6);
}

TEST(InputEventTime, TheEventBeingHandledIsTheOneAskedAbout) {
  World world;
  auto& in = Input::Current();
  world.Step(1.0f);
  EXPECT_DOUBLE_EQ(in.eventTime(), 1.0);  // outside any event: the frame's time
  EXPECT_EQ(in.eventDevice(), InputDevice::None);
  {
    // The guard needs a name: an unnamed temporary would end at the semicolon, and the checks
    // below would see the frame's time again.
    const Input::HandlingEvent key(in, 0.93, InputDevice::Key);
    EXPECT_DOUBLE_EQ(in.eventTime(), 0.93);
    EXPECT_EQ(in.eventDevice(), InputDevice::Key);
    {
      // A handler that hands an event on in its turn: the inner one holds, then the outer again.
      const Input::HandlingEvent touch(in, 0.95, InputDevice::Touch);
      EXPECT_DOUBLE_EQ(in.eventTime(), 0.95);
      EXPECT_EQ(in.eventDevice(), InputDevice::Touch);
    }
    EXPECT_DOUBLE_EQ(in.eventTime(), 0.93);
    EXPECT_EQ(in.eventDevice(), InputDevice::Key);
  }
  EXPECT_DOUBLE_EQ(in.eventTime(), 1.0);
  EXPECT_EQ(Input::DeviceOf(PointerEvent::Kind::TouchEnded), InputDevice::Touch);
  EXPECT_EQ(Input::DeviceOf(PointerEvent::Kind::MouseDown), InputDevice::Mouse);
}
