#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, ClickInOneFrameIsDownThenUpInOrder) {
  World world;
  auto& in = Input::Current();
  in.QueueMouseButton(0, true, {100, 200});
  in.QueueMouseButton(0, false, {100, 200});
  world.Step(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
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
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 0.2f, 1e-4f);
  in.QueueTouch(3, TouchPhase::Ended, {20, 15});
  world.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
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
  EXPECT_EQ(t.deltaPosition, Vec2(20, 0));
  EXPECT_NEAR(t.deltaTime, 0.05f, 1e-5f);
}
