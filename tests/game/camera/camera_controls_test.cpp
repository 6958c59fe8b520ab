// Camera controls: dragging within the map's limits and the timed return to the followed
// target, zoom by wheel and pinch, direction buttons and interval-controlled mouse clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/camera/MoveController.h"
#include "game/camera/SimpleCameraDrag.h"
#include "game/camera/SmoothCameraFOVZoom.h"
#include "game/ui/BindObj.h"

using namespace engine;
using Mode = SimpleCameraDrag::操控模式;

namespace {

constexpr float kFrame = 1 / 50.f;  // one fixed step per frame

struct CameraControlTest : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  BindObj* follow = nullptr;
  SimpleCameraDrag* drag = nullptr;
  SmoothCameraFOVZoom* zoom = nullptr;
  GameObject* target = nullptr;

  void SetUp() override {
    Screen::Set(1080, 1920);
    ui::CreateEventSystem();
    target = GameObject::Create("Target");
    target->transform()->localPosition = {5, 3, 0};
    world.BeginBuild();
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->localPosition = {0, 0, -10};
    cam = go->AddComponent<Camera>();
    follow = go->AddComponent<BindObj>();
    follow->Offset = {0, 0, -10};
    drag = go->AddComponent<SimpleCameraDrag>();
    drag->BindObj = Ref<BindObj>(follow);
    drag->mainCamera = Ref<Camera>(cam);
    drag->四角.左下角 = {-15, -10, 0};
    drag->四角.右上角 = {15, 10, 0};
    zoom = go->AddComponent<SmoothCameraFOVZoom>();
    zoom->SimpleCameraDrag = Ref<SimpleCameraDrag>(drag);
    drag->SmoothCameraFOVZoom = Ref<SmoothCameraFOVZoom>(zoom);
    follow->Bind(target);
    world.EndBuild();
  }
  Input& in() { return Input::Current(); }
  Vec3 camPos() const { return cam->transform()->position(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // Screen pixels that are one world unit apart on the map at the default view.
  static float PixelsPerUnit() { return 960.f / (10 * std::tan(30.f * 3.14159265f / 180.f)); }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraControlTest, AFollowingCameraStartsOnItsTargetWithinTheMap) {
  Frames(1);
  ExpectNear(camPos(), {5, 3, -10});
  target->transform()->localPosition = {100, -100, 0};
  Frames(1);
  const Vec2 view = drag->相机视野大小;
  ExpectNear(camPos(), {15 - view.x * 0.55f, -10 + view.y * 0.55f, -10});
  EXPECT_EQ(drag->StatusText(),
            "可用拖拽:True\r\n拖拽状态:空闲\r\n操控模式:鼠标\r\ntouchStart:(0.00, 0.00, 0.00)\r\nDragTouch:Began");
}

TEST_F(CameraControlTest, LimitsKeepTheViewInsideWithItsBuffer) {
  cam->orthographic = true;
  cam->orthographicSize = 5;
  cam->SetAspect(1);  // a 10 × 10 view
  struct Case {
    const char* what;
    float left, right;  // the map's x range
    float x;            // wanted camera x
    float clamped;
  } cases[] = {
      {"far left: the view's left edge stops 0.5 inside", -15, 15, -100, -9.5f},
      {"far right", -15, 15, 100, 9.5f},
      {"inside", -15, 15, 2, 2},
      {"a map narrower than the view: centred", -3, 5, 40, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drag->四角.左下角.x = c.left;
    drag->四角.右上角.x = c.right;
    drag->重新计算限制位置();
    EXPECT_NEAR(drag->计算限制位置({c.x, 0, 0}).x, c.clamped, 1e-4f);
  }
  EXPECT_EQ(drag->计算限制位置({0, 0, 7}).z, -10);  // the camera keeps its own depth
}

TEST_F(CameraControlTest, MouseDragsAfterTheHoldTimeAndReturnsTwoSecondsLater) {
  Frames(1);
  const Vec2 p{540, 1200};
  in().QueueMouseButton(0, true, p);
  in().QueueMouseButton(0, false, p);  // a click: never a drag
  Frames(40);
  ExpectNear(camPos(), {5, 3, -10});
  EXPECT_EQ(drag->状态, SimpleCameraDrag::拖拽状态::空闲);

  in().QueueMouseButton(0, true, p);
  Frames(24);  // held, but not yet half a second
  EXPECT_EQ(drag->状态, SimpleCameraDrag::拖拽状态::空闲);
  Frames(3);
  ASSERT_EQ(drag->状态, SimpleCameraDrag::拖拽状态::开始拖拽);
  EXPECT_FALSE(follow->IsBind);
  in().QueueMouseMove(p + Vec2(PixelsPerUnit(), 0));
  Frames(1);
  ExpectNear(camPos(), {4, 3, -10}, 2e-3f);  // the grabbed point stays under the pointer
  in().QueueMouseButton(0, false, p + Vec2(PixelsPerUnit(), 0));
  Frames(1);
  EXPECT_TRUE(drag->回归中);
  Frames(98);
  EXPECT_FALSE(follow->IsBind);
  Frames(3);
  EXPECT_TRUE(follow->IsBind);
  EXPECT_FALSE(drag->回归中);
  ExpectNear(camPos(), {5, 3, -10});
}

TEST_F(CameraControlTest, DuringAReturnAPressDragsAtOnceAndAReleaseElsewhereKeepsTheReturn) {
  Frames(1);
  drag->延迟回归();
  follow->IsBind = false;  // as after a drag
  // A press on a UI element, released over the map: the hold timer stops, the return stays.
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  GameObject* button = ui::CreateUIObject("Button", canvas->gameObject());
  ui::RectOf(button)->sizeDelta = {200, 200};
  button->AddComponent<ui::Image>();
  in().QueueMouseButton(0, true, {540, 960});
  Frames(1);
  in().QueueMouseButton(0, false, {540, 300});
  Frames(1);
  EXPECT_EQ(drag->状态, SimpleCameraDrag::拖拽状态::空闲);
  Frames(100);
  EXPECT_TRUE(follow->IsBind) << "the pending return was cancelled by a release";

  drag->延迟回归();
  follow->IsBind = false;
  in().QueueMouseButton(0, true, {540, 300});
  Frames(1);
  EXPECT_EQ(drag->状态, SimpleCameraDrag::拖拽状态::开始拖拽);  // no hold time during a return
  in().QueueMouseButton(0, false, {540, 300});
  Frames(1);
  EXPECT_EQ(drag->状态, SimpleCameraDrag::拖拽状态::空闲);
}

TEST_F(CameraControlTest, AFingerDragsAtOnceAndALineOfSightMissingTheMapGrabsNothing) {
  drag->模式 = Mode::触屏;
  Frames(1);
  in().QueueTouch(4, TouchPhase::Began, {540, 960});
  Frames(1);
  ASSERT_TRUE(drag->触屏滑动中());
  in().QueueTouch(4, TouchPhase::Moved, {540, 960 + PixelsPerUnit()});
  Frames(1);
  ExpectNear(camPos(), {5, 2, -10}, 2e-3f);
  in().QueueTouch(4, TouchPhase::Ended, {540, 960 + PixelsPerUnit()});
  Frames(1);
  EXPECT_FALSE(drag->触屏滑动中());
  Frames(101);
  EXPECT_TRUE(follow->IsBind);

  // Behind the map plane every line of sight misses it: a touch grabs nothing, nothing jumps.
  follow->IsBind = false;
  cam->transform()->localPosition = {1, 1, 5};
  in().QueueTouch(5, TouchPhase::Began, {100, 100});
  Frames(1);
  in().QueueTouch(5, TouchPhase::Moved, {900, 1500});
  Frames(1);
  EXPECT_FALSE(drag->触屏滑动中());
  ExpectNear(camPos(), {1, 1, 5});
}

TEST_F(CameraControlTest, WheelNotchesMoveTheWantedViewByADegreeWithinItsRange) {
  zoom->平滑时间 = 0;  // no smoothing: the view follows at once, and never turns NaN
  Frames(1);
  struct Case {
    float notches;
    float wanted;
  } cases[] = {{1, 59}, {-1, 60}, {-3, 60}, {5, 55}, {100, 20}, {-10, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notches);
    in().QueueWheel(c.notches);
    Frames(1);
    EXPECT_FLOAT_EQ(zoom->目标视野, c.wanted);
    EXPECT_NEAR(cam->fieldOfView, c.wanted, 0.05f);
  }
  // Every wheel step schedules the drag's return; with the camera following all along, the
  // return is over once its time has passed, so a later press waits its hold time again.
  EXPECT_TRUE(drag->回归中);
  Frames(102);
  EXPECT_FALSE(drag->回归中);
}

TEST_F(CameraControlTest, SmoothedZoomKeepsTheLimitsInStepWithTheView) {
  Frames(1);
  const float before = drag->相机视野大小.y;
  in().QueueWheel(-1);
  in().QueueWheel(1);
  in().QueueWheel(1);
  Frames(1);
  EXPECT_FLOAT_EQ(zoom->目标视野, 59);  // the frame's notches add up
  Frames(3);
  EXPECT_LT(cam->fieldOfView, 60);
  EXPECT_GT(cam->fieldOfView, 59);
  EXPECT_LT(drag->相机视野大小.y, before);
}

TEST_F(CameraControlTest, PinchFollowsTheSecondFingerAndEndsWhenOneLifts) {
  drag->模式 = Mode::触屏;
  Frames(1);
  in().QueueTouch(1, TouchPhase::Began, {300, 900});
  Frames(1);
  in().QueueTouch(2, TouchPhase::Began, {500, 900});
  Frames(1);
  ASSERT_EQ(zoom->状态, SmoothCameraFOVZoom::缩放状态::开始缩放);
  EXPECT_FALSE(follow->IsBind);
  in().QueueTouch(2, TouchPhase::Moved, {510, 900});  // 10 px farther from the first finger's start
  Frames(1);
  EXPECT_FLOAT_EQ(zoom->目标视野, 55);
  in().QueueTouch(1, TouchPhase::Moved, {100, 900});  // the first finger's moves do not count
  Frames(1);
  EXPECT_FLOAT_EQ(zoom->目标视野, 55);
  in().QueueTouch(2, TouchPhase::Moved, {500, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(zoom->目标视野, 60);

  in().QueueTouch(1, TouchPhase::Ended, {100, 900});  // one finger lifts mid-gesture
  in().QueueTouch(2, TouchPhase::Moved, {520, 900});
  Frames(2);
  EXPECT_EQ(zoom->状态, SmoothCameraFOVZoom::缩放状态::空闲);
  EXPECT_TRUE(drag->回归中);
  Frames(95);
  EXPECT_FALSE(follow->IsBind);
  Frames(7);
  EXPECT_TRUE(follow->IsBind);
  EXPECT_TRUE(std::isfinite(cam->fieldOfView));
}

TEST_F(CameraControlTest, TheWidestViewFitsTheMapAndACameraOnThePlaneChangesNothing) {
  Frames(1);
  长方形 map;
  map.左下角 = {0, 0, 0};
  map.右上角 = {16, 9, 0};
  cam->SetAspect(16.f / 9.f);
  ScopedLogCapture log;
  EXPECT_EQ(zoom->计算最大视野(map), 49);
  EXPECT_EQ(zoom->最大视野, 49);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "W:16,H:9,D:10,A:1.7777778"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "49"));

  struct Case {
    float z, aspect;
  } bad[] = {{0, 16.f / 9.f}, {-10, 0}};
  for (const auto& c : bad) {
    cam->transform()->localPosition.z = c.z;
    cam->SetAspect(c.aspect);
    EXPECT_EQ(zoom->计算最大视野(map), 49);
    EXPECT_EQ(zoom->最大视野, 49);
  }

  // A map whose shape differs from the screen's: the view must widen until the side that fits
  // worse fits too. At the answer the whole map shows; a degree less and it does not.
  cam->transform()->localPosition.z = -10;
  struct Shape {
    const char* what;
    float w, h, aspect;
    int widest;
  } shapes[] = {
      {"a wide map on a tall screen", 16, 9, 9.f / 16.f, 110},
      {"a tall map on a wide screen", 9, 16, 16.f / 9.f, 78},
      {"a very wide map on a tall screen", 30, 10, 9.f / 16.f, 139},
      {"a square map on a square screen", 10, 10, 1, 54},
  };
  for (const Shape& c : shapes) {
    SCOPED_TRACE(c.what);
    长方形 m;
    m.左下角 = {0, 0, 0};
    m.右上角 = {c.w, c.h, 0};
    cam->SetAspect(c.aspect);
    const int widest = zoom->计算最大视野(m);
    EXPECT_EQ(widest, c.widest);
    const auto fits = [&](float fov) {
      const float seen = 2 * 10 * std::tan(fov / 2 * std::numbers::pi_v<float> / 180);  // height seen at z = −10
      return seen >= c.h && seen * c.aspect >= c.w;
    };
    EXPECT_TRUE(fits(static_cast<float>(widest)));
    EXPECT_FALSE(fits(static_cast<float>(widest - 1)));
  }
}

TEST_F(CameraControlTest, DirectionButtonsCallTheActionSetAtClickTime) {
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  auto* mc = canvas->gameObject()->AddComponent<MoveController>();
  auto button = [&](const char* name) {
    return Ref<ui::Button>(ui::CreateUIObject(name, canvas->gameObject())->AddComponent<ui::Button>());
  };
  mc->移动按键组 = {
      {移动方向::上, button("Up1"), {}}, {移动方向::上, button("Up2"), {}}, {移动方向::左, button("Left"), {}}};
  EXPECT_EQ(mc->上()->Button->gameObject()->name, "Up1");
  EXPECT_EQ(mc->右(), nullptr);
  Frames(1);
  std::string pressed;
  mc->上()->ClickFun = [&] { pressed += "上"; };  // after the wiring
  mc->移动按键组[0].Button->onClick.Invoke();
  mc->移动按键组[2].Button->onClick.Invoke();  // no action: nothing
  EXPECT_EQ(pressed, "上");
}

TEST_F(CameraControlTest, HeldMouseClicksRepeatAtTheIntervalAndAOneFrameClickCounts) {
  Frames(40);  // game time well past the first interval
  ScopedLogCapture log;
  MouseButton mouse;
  int clicks = 0;
  in().QueueMouseButton(0, true, {10, 10});
  for (int i = 0; i < 60; ++i) {  // 1.2 s
    Frames(1);
    mouse.左键单击([&] { ++clicks; });
  }
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(log->Count(LogLevel::Info, "鼠标左键按下（间隔控制）"), 3);
  in().QueueMouseButton(0, false, {10, 10});
  Frames(30);
  MouseButton right;
  in().QueueMouseButton(1, true, {10, 10});
  in().QueueMouseButton(1, false, {10, 10});
  Frames(1);
  EXPECT_TRUE(right.右键单击());
  EXPECT_TRUE(log->Contains(LogLevel::Info, "鼠标右键按下（间隔控制）"));
}

}  // namespace
