// The engine camera: conversions between world, viewport and screen, rays, the view's planes,
// the main camera, world-space canvases seen through it; the smoothing step; GUI-pass labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/SmoothDamp.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure names the component that is off. The tolerance is
// absolute: callers pass a wider one for pixels than for world units.
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own World and a
// single camera. The World is a member, so it exists before SetUp creates objects.
struct CameraTest : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  void SetUp() override {
    // This size gives an aspect of 1080 / 1920 = 0.5625, a figure that several tests use as a
    // literal.
    Screen::Set(1080, 1920);
    GameObject* go = GameObject::Create("Main Camera");
    // Ten units back from z = 0, so a point on the map plane has depth 10 and a point at z has
    // depth z + 10.
    go->transform()->localPosition = {0, 0, -10};
    cam = go->AddComponent<Camera>();
  }
  // Half the view's height at the map plane for the default 60° camera ten units away.
  static float HalfHeight() { return 10 * std::tan(30.f * 3.14159265f / 180.f); }
};

TEST_F(CameraTest, PerspectiveMapsTheViewEdgesToTheScreenEdges) {
  // With a 30° half angle, h is 10 × tan 30° ≈ 5.774 and w ≈ 3.248.
  const float h = HalfHeight(), w = h * 1080.f / 1920.f;
  struct Case {
    Vec3 world;
    // The third component is the distance from the camera, not a pixel value. In the last row it
    // is 20, which halves the 540 pixel offset to 270 and gives x = 810.
    Vec3 screen;
  } cases[] = {
      {{0, 0, 0}, {540, 960, 10}},
      {{w, h, 0}, {1080, 1920, 10}},
      {{-w, -h, 0}, {0, 0, 10}},
      {{w, 0, 10}, {810, 960, 20}},  // twice as far: half as far from the centre on screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world.x);
    ExpectVec(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
    // The inverse reads its depth from the third component, so the same table checks both
    // directions.
    ExpectVec(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
  }
  EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
}

TEST_F(CameraTest, OrthographicConversionsIgnoreDepthAndRoundTrip) {
  cam->orthographic = true;
  // Half the view's height in world units, so the right edge lies at 4 × 0.5625 = 2.25 whatever
  // the depth.
  cam->orthographicSize = 4;
  ExpectVec(cam->WorldToViewportPoint({4 * 0.5625f, 4, 3}), {1, 1, 13});
  ExpectVec(cam->WorldToViewportPoint({4 * 0.5625f, 4, 30}), {1, 1, 40});
  // The second point lies outside the view, at viewport x = 0.5 - 7 / 4.5 ≈ -1.06, so the round
  // trip holds only if nothing is clamped to 0..1.
  for (Vec3 p : {Vec3(1.5f, -2, 0), Vec3(-7, 3, 5)})
    ExpectVec(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
  // The middle of the right edge. Orthographic rays all run along the view direction, so the
  // screen position moves the origin, which starts on the near plane.
  const Ray r = cam->ScreenPointToRay({1080, 960});
  ExpectVec(r.direction, {0, 0, 1});
  ExpectVec(r.origin, {4 * 0.5625f, 0, -10 + cam->nearClipPlane});
}

TEST_F(CameraTest, RayThroughAScreenPointMeetsTheMapWhereTheConversionSays) {
  const Vec2 screen{900, 300};
  const Ray r = cam->ScreenPointToRay(screen);
  float enter = 0;
  ASSERT_TRUE(Plane({0, 0, 1}, Vec3::zero()).Raycast(r, enter));
  ExpectVec(r.GetPoint(enter), cam->ScreenToWorldPoint({screen.x, screen.y, 10}));
  // Looking away from the plane the ray never meets it ahead.
  EXPECT_FALSE(Plane({0, 0, 1}, Vec3(0, 0, -20)).Raycast(r, enter));
}

TEST_F(CameraTest, PointsBehindTheCameraKeepTheirSide) {
  // The point is ten units behind the camera, so its depth is -10. Dividing by that negative depth
  // would mirror x and y to the other side of the centre, and a target marker would point the
  // wrong way.
  const Vec3 v = cam->WorldToViewportPoint({3, 1, -20});
  EXPECT_GT(v.x, 0.5f);
  EXPECT_GT(v.y, 0.5f);
  EXPECT_LT(v.z, 0);
  // At the camera itself the conversion stays finite.
  const Vec3 at = cam->WorldToViewportPoint({1, 0, -10});
  // The depth here is 0, where a plain perspective division would give infinity.
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

TEST_F(CameraTest, FrustumPlanesInOrderWithNormalsInside) {
  const float h = HalfHeight(), w = h * 0.5625f;
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho);
    cam->orthographic = ortho;
    // With this size the orthographic view is as wide and high at z = 0 as the perspective one, so
    // the same test points serve both.
    cam->orthographicSize = h;
    const auto planes = cam->FrustumPlanes();
    // A point just outside each side, then before the near plane and beyond the far plane.
    const Vec3 outside[6] = {{-w - 0.1f, 0, 0}, {w + 0.1f, 0, 0}, {0, -h - 0.1f, 0},
                             {0, h + 0.1f, 0},  {0, 0, -9.9f},    {0, 0, 991}};
    for (int i = 0; i < 6; ++i) {
      // Each point must be behind its own plane and no other. Two planes swapped, or one normal
      // turned outward, fails here.
      for (int k = 0; k < 6; ++k)
        EXPECT_EQ(planes[k].GetDistanceToPoint(outside[i]) < 0, k == i) << "point " << i << " plane " << k;
    }
    EXPECT_NEAR(planes[1].GetDistanceToPoint({w, 0, 0}), 0, 1e-4f);
    EXPECT_TRUE(Camera::IsPointInFrustum(planes, {0, 0, 0}));
    // The corner lies on two planes at once, where rounding can leave a slightly negative
    // distance, hence the tolerance.
    EXPECT_TRUE(Camera::IsPointInFrustum(planes, {w, h, 0}, 1e-4f));
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCamera) {
  EXPECT_EQ(Camera::main(), cam);
  // The flag is left at its default, yet this camera takes over once the first is disabled: new
  // cameras are marked as main.
  Camera* second = GameObject::Create("Second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->isMainCamera = false;
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::main(), cam);
  // The second camera is still listed, since clearing its mark only takes it out of the choice of
  // main.
  ASSERT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(CameraTest, WorldSpaceCanvasIsSeenThroughTheCamera) {
  GameObject* canvasGo = ui::CreateUIObject("Map");
  auto* canvas = canvasGo->AddComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::WorldSpace;
  canvasGo->AddComponent<ui::GraphicRaycaster>();
  ui::RectOf(canvasGo)->sizeDelta = {40, 40};
  GameObject* box = ui::CreateUIObject("Box", canvasGo);
  ui::RectOf(box)->sizeDelta = {2, 2};
  box->AddComponent<ui::Image>();
  GameObject* near = ui::CreateUIObject("Near", canvasGo);
  ui::RectOf(near)->sizeDelta = {2, 2};
  near->transform()->localPosition.z = -9.9f;  // closer than the near plane
  near->AddComponent<ui::Image>();
  world.Step(1 / 60.f);

  // About 166.3 pixels per unit: the box, two units wide, covers 332.6 pixels and starts at 540 -
  // 166.3 = 373.7.
  const float ppu = 960 / HalfHeight();  // pixels per world unit at the map plane
  auto dump = ui::DumpUI();
  const auto* b = ui::FindInDump(dump, "Map/Box");
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->rect.width, 2 * ppu, 0.05f);
  EXPECT_NEAR(b->rect.x, 540 - ppu, 0.05f);
  EXPECT_NEAR(b->rect.y, 960 - ppu, 0.05f);
  EXPECT_TRUE(b->raycast);

  // The camera moves right by one unit: the box moves left on screen; the closer box is not drawn.
  cam->transform()->localPosition.x = 1;
  // No frame is stepped after the move, so the dump has to project through the camera's present
  // position.
  dump = ui::DumpUI();
  EXPECT_NEAR(ui::FindInDump(dump, "Map/Box")->rect.x, 540 - 2 * ppu, 0.05f);
  EXPECT_FALSE(ui::FindInDump(dump, "Map/Near")->raycast);
  render::DrawList list;
  ui::UISystem::Current().BuildDrawList(list);
  // One command for the box; the near image adds none.
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(CameraTest, DepthAddsUpTheTreeForWhatTheCameraSees) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->localPosition = {0, 0, 2};
  GameObject* child = GameObject::Create("Child", parent);
  child->transform()->SetPosition({1, 1, 5});
  // The parent already gives 2 of the depth, so world z = 5 leaves 3 as the local value.
  EXPECT_EQ(child->transform()->localPosition.z, 3);
  ExpectVec(child->transform()->position(), {1, 1, 5});
  EXPECT_NEAR(cam->WorldToViewportPoint(child->transform()->position()).z, 15, 1e-5f);
}

TEST(SmoothDamp, SettlesWithoutOvershootAndNeverTurnsNaN) {
  // Besides an ordinary step, the cases cover a zero and a negative smoothing time and a step five
  // times longer than the smoothing time.
  struct Case {
    float smoothTime, dt;
  } cases[] = {{0.2f, 1 / 60.f}, {0.f, 1 / 60.f}, {0.2f, 1.f}, {-1.f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.smoothTime);
    float v = 0, x = 60;
    for (int i = 0; i < 600; ++i) {
      // The speed in v carries over from one call to the next, so it must also stay finite.
      x = SmoothDamp(x, 20, v, c.smoothTime, std::numeric_limits<float>::infinity(), c.dt);
      ASSERT_TRUE(std::isfinite(x) && std::isfinite(v));
      // The value comes down from 60, so anything below 20 is an overshoot.
      ASSERT_GE(x, 20);
    }
    EXPECT_NEAR(x, 20, 1e-3f);
  }
  float v = 3;
  // With no time passed the value stays exactly where it was, even with a speed left over.
  EXPECT_EQ(SmoothDamp(5, 10, v, 0.2f, 100, 0), 5);
  // A speed limit holds the step: at most maxSpeed × dt per step.
  v = 0;
  float x = 0;
  // Ten steps of at most 6 × 0.1 = 0.6 each reach no further than 6, though the target is 100.
  for (int i = 0; i < 10; ++i) x = SmoothDamp(x, 100, v, 0.01f, 6, 0.1f);
  EXPECT_LE(x, 6.f + 1e-3f);
}

TEST(GUI, AreaLabelsStackAndLastOneFrame) {
  World world;
  Screen::Set(1080, 1920);
  std::string error;
  // The default font outlives a single test, so it is loaded only if it isn't there yet.
  if (!text::Font::Default()) { ASSERT_TRUE(text::Font::InitDefault(&error)) << error; }
  struct Speaker : Component {
    bool talk = true;
    void OnGUI() override {
      if (!talk) return;
      ui::GUILayout::BeginArea({10, 20, 400, 500});
      ui::GUILayout::Label("=== 触摸信息 ===");
      ui::GUILayout::Label("触点数量: 0");
      ui::GUILayout::EndArea();
      ui::GUI::Label({600, 0, 200, 40}, "free");
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Speaker>();
  ui::CreateCanvas("Canvas");
  world.Step(1 / 60.f);
  const auto& labels = ui::GUI::labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].text, "=== 触摸信息 ===");
  EXPECT_EQ(labels[0].rect.min(), Vec2(10, 20));
  EXPECT_GT(labels[0].rect.height, 0);
  // Labels in an area stack with no gap: the second starts at the area's top, 20, plus the first
  // one's height.
  EXPECT_EQ(labels[1].rect.y, 20 + labels[0].rect.height);
  EXPECT_EQ(labels[1].rect.width, 400);
  EXPECT_TRUE(labels[1].clipped);
  EXPECT_FALSE(labels[2].clipped);
  render::DrawList list;
  ui::UISystem::Current().BuildDrawList(list);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.commands().back().op, render::DrawOp::Text);  // over the canvases
  s->talk = false;
  world.Step(1 / 60.f);
  // OnGUI still runs but adds nothing, so labels kept from the frame before would show up here.
  EXPECT_TRUE(ui::GUI::labels().empty());
}

}  // namespace
