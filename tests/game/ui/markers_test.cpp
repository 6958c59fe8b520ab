// Widgets that follow things in the world: markers kept on the view's border, chat bubbles and
// their width rule and life, route arrows and attribute rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/scenes/ToolkitTemplates.h"
#include "game/ui/BindObj.h"
#include "game/ui/ChatBubble.h"
#include "game/ui/RouteArrow.h"

using namespace engine;

namespace {

// Binds widgets to objects, points and functions on a world-space canvas and checks where they end
// up. Pos() gives the computed position at once, while the transform is written during
// World::Step, so many tests check one, step, then check the other. MarkerTest supplies the
// screen, camera and map; BubbleTest adds the templates, a log sink and a ready bubble. The
// expected border positions come from the constants below, which hold only for that screen and
// perspective camera and for targets at z = 0.
constexpr float kFrame = 1 / 60.f;
// The default camera: ten units in front of the map, 60° high, on a 1080 × 1920 screen.
const float kHalfH = 10 * std::tan(30.f * 3.14159265f / 180.f);
const float kHalfW = kHalfH * 1080.f / 1920.f;
// The default fixed margin is 0.05 px: the safe rectangle's edge, in world units at the map.
const float kEdgeX = kHalfW * (1 - 2 * 0.05f / 1080.f);
// Half the height spans 960 pixels, so a margin of 0.05 px takes off 0.05 / 960, which is the 2 ·
// 0.05 / 1920 written here.
const float kEdgeY = kHalfH * (1 - 2 * 0.05f / 1920.f);

// Objects are created without naming a world, so world has to exist before SetUp runs; as a member
// it does. The camera and map pointers are only borrowed from it.
struct MarkerTest : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  GameObject* map = nullptr;
  void SetUp() override {
    Screen::Set(1080, 1920);
    std::string error;
    // The default font stays loaded from one test to the next, so it is set up only when absent.
    if (!text::Font::Default()) { ASSERT_TRUE(text::Font::InitDefault(&error)) << error; }
    GameObject* camGo = GameObject::Create("Main Camera");
    // The edge constants assume this distance of ten units; moving the camera means changing them
    // too.
    camGo->transform()->localPosition = {0, 0, -10};
    cam = camGo->AddComponent<Camera>();
    map = ui::CreateUIObject("Map");
    map->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    // One canvas unit becomes 0.01 world units, which keeps widgets measured in pixels small
    // against a view about 11.5 units high.
    map->transform()->localScale = {0.01f, 0.01f, 1};
  }
  // Makes a follower limited to the camera's view. Tests of the plain following add a BindObj
  // themselves, so its position is not clamped.
  BindObj* Marker() {
    GameObject* go = ui::CreateUIObject("Marker", map);
    auto* b = go->AddComponent<BindObj>();
    b->窗口限制(cam);
    return b;
  }
  GameObject* Target(Vec3 at) {
    GameObject* go = GameObject::Create("Target");
    go->transform()->localPosition = at;
    return go;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A target out of view is marked where the line from the view's centre to it crosses the border.
// For (1, -50) that is the lower edge, at x = 5.773 / 50, about 0.115. For (40, 40) the line x = y
// meets the side at 3.248 before the top at 5.773, so both coordinates are kEdgeX.
TEST_F(MarkerTest, OffScreenTargetsAreMarkedOnTheViewsBorder) {
  struct Case {
    const char* what;
    Vec3 target;
    Vec3 marked;
  } cases[] = {
      {"right", {100, 0, 0}, {kEdgeX, 0, 0}},
      {"left", {-100, 0, 0}, {-kEdgeX, 0, 0}},
      {"above", {0, 50, 0}, {0, kEdgeY, 0}},
      {"below, a little right", {1, -50, 0}, {1 * kEdgeY / 50, -kEdgeY, 0}},
      {"far up and right: the corner side it leaves by", {40, 40, 0}, {kEdgeX, kEdgeX, 0}},
      {"in view: on the target itself", {1, 1, 0}, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BindObj* m = Marker();
    // None of the expected positions contains this half unit: a limited marker drops its offset,
    // in view or not.
    m->Offset = {0, 0.5f, 0};
    m->Bind(Target(c.target));
    ExpectNear(m->Pos(), c.marked);
    // Written before the canvases are drawn, not at once.
    EXPECT_NE(m->transform()->position(), m->Pos());
    world.Step(kFrame);
    ExpectNear(m->transform()->position(), c.marked);
  }
  // The viewport method mirrors a point behind the camera: behind and to the right lands left.
  ExpectNear(Marker()->使用数学方法计算({100, 0, -20}, 0.05f, 0.05f), {-kEdgeX, 0, 0});
}

TEST_F(MarkerTest, PointAndFunctionBindingsAreClampedByTheirOwnPoint) {
  BindObj* byPoint = Marker();
  byPoint->Bind(Vec3(100, 0, 0));
  // Read without stepping the world, so the clamping is part of the computation and not of the
  // later write.
  ExpectNear(byPoint->Pos(), {kEdgeX, 0, 0});
  BindObj* byFun = Marker();
  byFun->Bind([] { return Vec3(0, 50, 0); });
  ExpectNear(byFun->Pos(), {0, kEdgeY, 0});
}

TEST_F(MarkerTest, OrthographicBorderHitsLieOnTheSidePlane) {
  cam->orthographic = true;
  cam->orthographicSize = 4;
  BindObj* m = Marker();
  m->Bind(Target({20, 2, 0}));
  // The target lies to the right, so the plane in question is planes[1], at x = 4 · 0.5625 = 2.25.
  // The line from the eye at z = -10 to (20, 2, 0) gets there after 0.1125 of its way, at about
  // (2.25, 0.225, -8.875).
  const auto planes = cam->FrustumPlanes();
  EXPECT_NEAR(planes[1].GetDistanceToPoint(m->Pos()), 0, 1e-4f);
  // On the line of sight from the camera to the target, nearer than the target.
  const Vec3 eye = cam->position();
  const Vec3 dir = Normalized(Vec3(20, 2, 0) - eye);
  ExpectNear(Normalized(m->Pos() - eye), dir);
  EXPECT_LT(m->Pos().z, 0);
}

TEST_F(MarkerTest, ADestroyedTargetFallsBackToTheFunctionThenThePoint) {
  GameObject* go = ui::CreateUIObject("Follower", map);
  auto* b = go->AddComponent<BindObj>();
  // All three sources are set together at different positions, so the position reached tells which
  // one was used.
  b->BindPoint = {-2, -2, 0};
  b->BindPointFun = [] { return Vec3(2, 2, 0); };
  GameObject* target = Target({1, 0, 0});
  b->Bind(target);
  world.Step(kFrame);
  ExpectNear(b->transform()->position(), {1, 0, 0});
  Destroy(target);
  // Two steps: the destroyed target goes during the first, and the second leaves a full frame for
  // the fallback to be computed and written.
  world.Step(kFrame);
  world.Step(kFrame);
  ExpectNear(b->transform()->position(), {2, 2, 0});
  b->BindPointFun = nullptr;
  world.Step(kFrame);
  ExpectNear(b->transform()->position(), {-2, -2, 0});
}

TEST_F(MarkerTest, ForcedUpdateWritesOnceAfterEveryUpdateOfTheFrame) {
  // A mover that shifts the target in every frame's late pass, after the follower has computed.
  struct LateMover : Component {
    Ref<GameObject> target;
    void LateUpdate() override { target->transform()->localPosition.x += 1; }
  };
  GameObject* target = Target({0, 0, 0});
  GameObject* go = ui::CreateUIObject("Follower", map);
  auto* b = go->AddComponent<BindObj>();
  int writes = 0;
  // Called with each position about to be written; it returns it unchanged, so it counts writes
  // without disturbing them.
  b->SetPosFun = [&writes](Vec3 p) {
    ++writes;
    return p;
  };
  b->强制更新 = true;
  b->Bind(target);
  GameObject::Create("Mover")->AddComponent<LateMover>()->target = Ref<GameObject>(target);
  world.Step(kFrame);
  world.Step(kFrame);
  // Two steps, two writes: the forced update replaces the ordinary write of a frame and does not
  // add a second one.
  EXPECT_EQ(writes, 2);
  // Pos() now sees the target where the mover left it. A write made before the mover's late pass
  // would be one unit behind in x.
  ExpectNear(b->transform()->position(), b->Pos());
}

struct BubbleTest : MarkerTest {
  ChatBubble* bubble = nullptr;
  MemoryLogSink* log = nullptr;
  std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
  void SetUp() override {
    MarkerTest::SetUp();
    scenes::RegisterToolkitTemplates();
    Log::AddSink(sink);
    bubble = ChatBubble::生成气泡(map->transform());
    ASSERT_NE(bubble, nullptr);
  }
  // The log outlives the fixture and shares the sink, so without this it would go on collecting
  // the messages of later tests.
  void TearDown() override { Log::RemoveSink(sink); }
};

// The number in brackets is width / maximum - 1: 240 / 200 gives 0.2 and wraps to 200, 238 / 200
// gives 0.19 and leaves the preferred width at -1, unset. A maximum of 0 means no limit and logs 0
// instead of a division by zero.
TEST_F(BubbleTest, WrapsOnlyFromOnePointTwoTimesTheMaximumWidth) {
  struct Case {
    float width, maxWidth, preferred;
    const char* log;
  } cases[] = {
      {240, 200, 200, "话:240/200(0.2)"},
      {238, 200, -1, "话:238/200(0.19)"},
      {50, 0, -1, "话:50/0(0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ChatBubble* b = ChatBubble::生成气泡(map->transform());
    b->maxWidth = c.maxWidth;
    b->MesText->text = "话";
    // The text's rectangle as a layout would leave it; nothing else sizes it here.
    b->MesText->gameObject()->GetComponent<ui::LayoutElement>()->SetIgnoreLayout(true);
    b->rectTransform->sizeDelta = {c.width, 40};
    // Called directly instead of stepping the world, so no layout pass can replace the width set
    // above.
    b->Update();
    EXPECT_TRUE(b->设定完毕);
    EXPECT_EQ(b->layoutElement->preferredWidth(), c.preferred);
    EXPECT_TRUE(sink->Contains(LogLevel::Info, c.log)) << testing::PrintToString(sink->Texts());
  }
}

TEST_F(BubbleTest, FadesInOnceLaidOutAndGoesFiveSecondsAfterTheLastText) {
  int beforeDestroy = 0;
  bubble->BeforeDestroy = [&] { ++beforeDestroy; };
  bubble->Set("你好")->Bind(Vec3(0, 0, 0));
  EXPECT_EQ(bubble->CanvasGroup->alpha, 0);
  world.StepSeconds(0.5f);
  EXPECT_TRUE(bubble->设定完毕);
  EXPECT_GT(bubble->rectTransform->rect().width, 0);
  EXPECT_FLOAT_EQ(bubble->CanvasGroup->alpha, 1);
  // Four seconds after the first text, still inside its five. The 4.8 s that follow reach 8.8 s
  // from the first text but stay under five from the second; another 0.4 s makes 5.2 and ends the
  // bubble.
  world.StepSeconds(3.5f);
  bubble->RefreshSet("再见");  // another full five seconds from here
  // The Ref turns false when the bubble is destroyed, which a plain pointer could not show.
  Ref<ChatBubble> ref(bubble);
  world.StepSeconds(4.8f);
  ASSERT_TRUE(ref);
  world.StepSeconds(0.4f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(beforeDestroy, 1);
}

// Only its point, the offset dropped: keeping the whole bubble in view is its owner's margin
// (the toolkit scene's speaker, tests/game/scenes/toolkit_scene_test.cpp).
TEST_F(BubbleTest, ALimitedBubblesPointLandsOnTheViewsBorder) {
  struct Case {
    const char* what;
    Vec3 speaker;
    Vec3 shown;
  } cases[] = {
      {"left", {-100, 0, 0}, {-kEdgeX, 0, 0}},
      {"right", {100, 0, 0}, {kEdgeX, 0, 0}},
      {"above", {0, 50, 0}, {0, kEdgeY, 0}},
      {"below", {0, -50, 0}, {0, -kEdgeY, 0}},
      {"in view: on the speaker", {1, -1, 0}, {1, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChatBubble* b = ChatBubble::生成气泡(map->transform());
    b->窗口限制(cam);
    b->Offset = {0, 0.45f, 0};
    b->Set("有人吗？")->Bind(Target(c.speaker));
    world.Step(kFrame);
    ExpectNear(b->transform()->position(), c.shown);
    // Still there once laid out and faded in.
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(b->CanvasGroup->alpha, 1);
    ExpectNear(b->transform()->position(), c.shown);
  }
}

TEST_F(BubbleTest, BeforeDestroyRunsOnceHoweverOftenTheBubbleIsDestroyed) {
  int calls = 0;
  bubble->BeforeDestroy = [&] { ++calls; };
  bubble->Set("一");
  bubble->Destroy();
  // Comes before any step, while the first call's destruction may still be pending, so the second
  // call has to notice it.
  bubble->Destroy();
  world.Step(kFrame);
  EXPECT_EQ(calls, 1);
}

TEST_F(BubbleTest, ExpressionBubblePlaysTheStateNamedByTheMood) {
  ChatBubble* b = ChatBubble::生成表情气泡(map->transform());
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->表情);
  EXPECT_FALSE(b->表情->gameObject()->activeSelf());
  // The face starts hidden; setting a mood both shows it and starts the state that bears the
  // mood's name.
  b->SetMood(Mood类型::幸福);
  EXPECT_TRUE(b->表情->gameObject()->activeSelf());
  EXPECT_EQ(b->表情->CurrentExpression(), "幸福");
}

TEST_F(BubbleTest, RouteArrowAndAttributeRow) {
  RouteArrow* arrow = RouteArrow::生成箭头(map->transform());
  ASSERT_NE(arrow, nullptr);
  // From (0, 0) to (0, -300): the arrow sits at the midpoint (0, -150), is stretched to the
  // distance 300, and points straight down, which is -90° or 270°.
  arrow->设置({0, 0}, {0, -300}, 12);
  EXPECT_EQ(arrow->transform()->localPosition, Vec3(0, -150, 0));
  EXPECT_FLOAT_EQ(ui::RectOf(arrow->箭头.get())->rect().width, 300);
  EXPECT_FLOAT_EQ(arrow->箭头->transform()->localEulerZ, 270);
  EXPECT_EQ(arrow->编号->text, "12");

  GameObject* row = ui::CreateUIObject("Row", map);
  auto* item = row->AddComponent<Attritem>();
  GameObject* sliderGo = ui::CreateUIObject("Bar", row);
  auto* slider = sliderGo->AddComponent<ui::Slider>();
  slider->maxValue = 100;
  item->Slider = Ref<ui::Slider>(slider);
  item->ValueText = Ref<ui::Text>(ui::CreateUIObject("Value", row)->AddComponent<ui::Text>());
  item->Ratio = true;
  item->SetValue(50);
  EXPECT_EQ(item->ValueText->text, "50%");
  EXPECT_EQ(slider->value(), 50);
  item->Ratio = false;
  // Giving the row a colour also hides its bar; SetValue must still write the text afterwards, now
  // without the percent sign.
  item->SetColor(Color::red());
  EXPECT_FALSE(sliderGo->activeSelf());
  item->SetValue(7);
  EXPECT_EQ(item->ValueText->text, "7");
}

}  // namespace
