// Touch routing: a tap outside every overlay canvas's UI reaches the world behind, once per
// lifted finger; one on the UI never does.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "game/shell/TouchSystem.h"
#include "game/ui/UIPlatform.h"
#include "support/UiWorld.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Feeds a TouchSystem queued fingers and mouse clicks and counts how often its action runs. SetUp
// builds the base UI world, puts one 300 by 300 button under the root, adds the router and runs a
// frame, so all of it is live before any input. The tests then aim at a point on the button or one
// off it and compare the count, which adds up through a test.
struct TouchTest : testsupport::UiWorld {
  TouchSystem* touch = nullptr;
  int taps = 0;
  const Vec2 onButton{540, 960}, empty{540, 200};
  void SetUp() override {
    UiWorld::SetUp();
    GameObject* b = engine::ui::CreateUIObject("Button", root());
    engine::ui::RectOf(b)->sizeDelta = {300, 300};
    b->AddComponent<engine::ui::Image>();
    b->AddComponent<engine::ui::Button>();
    touch = GameObject::Create("Touch")->AddComponent<TouchSystem>();
    touch->单击 = [this] { ++taps; };
    Frame();
  }
  void TearDown() override {
    // The mode outlives the fixture, so it is put back here, even after a failed check, before
    // another test reads it.
    UIPlatform::手机模式 = false;
    UiWorld::TearDown();
  }
  void Lift(std::initializer_list<std::pair<int, Vec2>> fingers) {
    // All fingers go down in one frame and up in the next, so several are lifted within the same
    // frame.
    for (auto [id, p] : fingers) input().QueueTouch(id, TouchPhase::Began, p);
    Frame();
    for (auto [id, p] : fingers) input().QueueTouch(id, TouchPhase::Ended, p);
    Frame();
  }
};

TEST_F(TouchTest, EachFingerLiftedOffTheUiTapsTheWorld) {
  UIPlatform::手机模式 = true;
  engine::ScopedLogCapture log;
  Lift({{1, onButton}, {2, empty}});
  EXPECT_EQ(taps, 1);
  // Both lifted fingers are logged, though only the one off the button taps.
  EXPECT_EQ(log->Count(engine::LogLevel::Info, "触摸"), 2);
  Lift({{3, empty}, {4, empty + Vec2{100, 0}}});
  EXPECT_EQ(taps, 3);
  // A mouse release is not a finger on a phone.
  Click(empty);
  EXPECT_EQ(taps, 3);
}

TEST_F(TouchTest, OnAComputerTheLeftButtonReleaseCounts) {
  Click(onButton);
  EXPECT_EQ(taps, 0);
  Click(empty);
  EXPECT_EQ(taps, 1);
  Lift({{1, empty}});  // fingers are the phone's
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, OnlyOverlayCanvasesStandInTheWay) {
  engine::ui::Canvas* world3d = engine::ui::CreateCanvas("WorldCanvas");
  world3d->renderMode = engine::ui::RenderMode::WorldSpace;
  GameObject* sign = engine::ui::CreateUIObject("Sign", world3d->gameObject());
  engine::ui::RectOf(sign)->sizeDelta = {5000, 5000};
  sign->AddComponent<engine::ui::Image>();
  Frame();
  EXPECT_TRUE(touch->CheckClickWithCanvas(empty));
  EXPECT_FALSE(touch->CheckClickWithCanvas(onButton));
  // No input was queued in this test: the one tap comes from CheckClickWithCanvas(empty), which
  // runs the action itself when the way is clear.
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, WithoutAnEventSystemEveryReleaseTaps) {
  UIPlatform::手机模式 = true;
  engine::Destroy(GameObject::Find("EventSystem"));
  Frame();
  Lift({{1, onButton}, {2, empty}});
  EXPECT_EQ(taps, 2);
}

TEST_F(TouchTest, NoActionNoWorkAndADestroyedRouterIsNoInstance) {
  touch->单击 = nullptr;
  Click(empty);
  EXPECT_EQ(TouchSystem::Instance(), touch);
  engine::Destroy(touch->gameObject());
  Frame();
  EXPECT_EQ(TouchSystem::Instance(), nullptr);
}

}  // namespace
