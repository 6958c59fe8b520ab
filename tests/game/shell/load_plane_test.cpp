// The loading panel: one bar unit per fixed step at most, a completion action called once (and
// taken out before it runs), one load at a time, and the global object's tips and popups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/scenes/UiTemplates.h"
#include "game/shell/GlobalSystem.h"
#include "game/ui/PopTip.h"
#include "support/ShellWorld.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// Loads run through the loading panel in a world the tests step by hand, and the results are read
// from the bar, the log, the active scene and a count of action calls. 加载场景 starts a load, which
// then advances as Frame or Run steps the world. A test has to run one load to its end before
// asking for the next, because a request made during a load is dropped. Progress rounding, the
// build environment and the parents of popups are checked without any load.
struct LoadPlaneTest : testsupport::ShellWorld {
  int actions = 0;
  // Recorded from inside the action, because an empty slot seen after the load would not tell
  // whether it was cleared before or after the call.
  bool emptyWhileRunning = false;
  void SetUp() override {
    ShellWorld::SetUp();
    // A scene that leaves an action with the panel, and one that leaves none.
    engine::SceneManager::Register("LoadTest_Action", [this] {
      GameObject* go = GameObject::Create("Controller");
      plane->加载完成Fun = [this] {
        ++actions;
        emptyWhileRunning = !plane->加载完成Fun;
      };
      (void)go;
    });
    engine::SceneManager::Register("LoadTest_Plain", [] { GameObject::Create("Plain"); });
  }
};

TEST_F(LoadPlaneTest, BarClimbsOneUnitPerFixedStepAndTheActionRunsOnceAtTheTop) {
  for (float dt : {1.0f / 60, 0.1f}) {
    SCOPED_TRACE(dt);
    // Both frame lengths share one fixture, so the count has to start again for each.
    actions = 0;
    plane->加载场景("LoadTest_Action");
    ASSERT_TRUE(plane->IsLoading());
    EXPECT_TRUE(plane->gameObject()->activeSelf());
    const int start = FixedSteps();
    int lastValue = 0, lastSteps = start, topAt = -1;
    for (int frame = 0; frame < 400 && topAt < 0; ++frame) {
      Frame(dt);
      const int value = plane->加载进度();
      // A 0.1 s frame covers about five fixed steps of 0.02 s, so the bar may gain five units in
      // it. At 1/60 s some frames hold no fixed step, and the bar must stand still in those.
      EXPECT_LE(value - lastValue, FixedSteps() - lastSteps) << "frame " << frame;
      EXPECT_EQ(plane->加载进度条->value(), value);
      if (value >= 100) topAt = FixedSteps();
      // The action has to run in the very frame that shows 100, neither earlier nor a frame later.
      EXPECT_EQ(actions, value >= 100 ? 1 : 0);
      lastValue = value;
      lastSteps = FixedSteps();
    }
    // If the bar never fills, topAt stays -1 and this fails as well. The upper limit below grants
    // three frames' worth of steps: 103 in all at 1/60 s, 115 at 0.1 s.
    EXPECT_GE(topAt - start, 100);
    // The real load takes a few frames of its own, and the bar never runs ahead of it.
    EXPECT_LE(topAt - start, 100 + 3 * std::lround(dt / 0.02f));
    EXPECT_TRUE(emptyWhileRunning);
    EXPECT_FALSE(plane->IsLoading());
    EXPECT_FALSE(plane->gameObject()->activeSelf());
    Run(1.0f, dt);
    EXPECT_EQ(actions, 1);
  }
}

TEST_F(LoadPlaneTest, LogsTheRealProgressEachFrameThenOneWarning) {
  engine::ScopedLogCapture log;
  plane->加载场景("LoadTest_Plain");
  // 100 units at one per 0.02 s step take at least 2 s, so 2.5 s leaves room for the load's own
  // frames.
  Run(2.5f);
  std::vector<std::string> lines;
  // Errors are left out and the level becomes a prefix, so the comparison below checks text,
  // level, order and repeats together.
  for (const auto& e : log->Entries())
    if (e.text.starts_with("实际") && e.level != LogLevel::Error)
      lines.push_back((e.level == LogLevel::Warning ? "W " : "I ") + e.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"I 实际加载进度:0", "I 实际加载进度:30", "I 实际加载进度:60",
                                             "I 实际加载进度:90", "I 实际加载进度:100", "W 实际场景加载完成"}));
}

TEST_F(LoadPlaneTest, ARequestDuringALoadIsIgnoredAndAnUnknownSceneChangesNothing) {
  engine::ScopedLogCapture log;
  int plainBuilt = 0;
  engine::SceneManager::Register("LoadTest_Count", [&] {
    ++plainBuilt;
    GameObject::Create("Counted");
  });
  Global::Instance()->LoadPlane->加载场景("LoadTest_Count");
  // Half a second is about 25 fixed steps, so the bar is far from full and the next request surely
  // arrives during the load.
  Run(0.5f);
  const int before = plane->加载进度();
  plane->加载场景("LoadTest_Action");  // a second tap under the panel
  Frame();
  EXPECT_GE(plane->加载进度(), before);
  EXPECT_EQ(plane->目标(), "LoadTest_Count");
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "忽略加载LoadTest_Action的请求"));
  EXPECT_TRUE(Global::IsLoading());
  Run(2.5f);
  EXPECT_EQ(plainBuilt, 1);
  // Zero shows that the refused scene was never built, not even after the first load ended.
  EXPECT_EQ(actions, 0);

  plane->加载场景("NoSuchScene");
  EXPECT_FALSE(plane->IsLoading());
  EXPECT_FALSE(plane->gameObject()->activeSelf());
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "没有名为NoSuchScene的场景"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "LoadTest_Count");
}

TEST_F(LoadPlaneTest, AnActionWhoseOwnerIsGoneIsNoActionAndNothingLingers) {
  GameObject* owner = GameObject::Create("Owner");
  // LoadedAction ties the action to the owner's transform: the slot reads as filled while the
  // owner lives and as empty once it is destroyed.
  plane->加载完成Fun = LoadPlane::LoadedAction(owner->transform(), [this] { ++actions; });
  EXPECT_TRUE(static_cast<bool>(plane->加载完成Fun));
  plane->加载场景("LoadTest_Plain");  // the old scene, owner and all, goes under the panel
  Run(2.5f);
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(static_cast<bool>(plane->加载完成Fun));
  plane->加载场景("LoadTest_Action");
  Run(2.5f);
  // The second plain load would raise the count to 2 if the action from the load before were still
  // in the slot.
  plane->加载场景("LoadTest_Plain");
  Run(2.5f);
  EXPECT_EQ(actions, 1);
}

TEST_F(LoadPlaneTest, PictureAndLineArePickedFromTheConfigurationOrLeftOut) {
  engine::ScopedLogCapture log;
  GameObject* picture = engine::ui::CreateUIObject("Picture", plane->gameObject());
  plane->Image_加载图 = picture->AddComponent<engine::ui::Image>();
  // With a single picture in the list, the pick is certain. The checks after 加载场景 run before any
  // frame, so picture and line must be set within that call.
  config->加载图片 = {engine::render::Sprite::FromTexture(std::make_shared<engine::pixel::Texture>(2, 2), "远山")};
  plane->加载场景("LoadTest_Plain");
  EXPECT_EQ(plane->Image_加载图->sprite->name, "远山");
  EXPECT_TRUE(plane->Image_加载图->enabled());
  EXPECT_EQ(plane->加载提示->Text->text, "墨落纸上");
  // Lets the first load finish; otherwise the request with the emptied lists would be ignored.
  Run(2.5f);
  config->加载图片.clear();
  config->加载台词.clear();
  plane->加载场景("LoadTest_Plain");
  EXPECT_FALSE(plane->Image_加载图->enabled());
  EXPECT_EQ(plane->加载提示->Text->text, "");
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "没有加载图片"));
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "没有加载台词"));
  Run(2.5f);
  EXPECT_FALSE(plane->IsLoading());
}

TEST(LoadPlaneRounding, HalvesGoToTheEvenNeighbour) {
  // The input is progress already multiplied by 100. 90.5 goes down to 90 and 91.5 up to 92, both
  // even. 0.9f is slightly below 0.9, giving about 89.999998, which cutting off the decimals would
  // turn into 89.
  const std::pair<double, int> cases[] = {{90.5, 90}, {91.5, 92}, {0.9f * 100.0, 90}, {100, 100}, {29.4, 29}, {0.5, 0}};
  for (auto [hundredfold, percent] : cases) EXPECT_EQ(LoadPlane::百分比(hundredfold), percent) << hundredfold;
}

TEST_F(LoadPlaneTest, ReleaseBuildsHideDevelopmentObjects) {
  const std::pair<打包环境, bool> cases[] = {{打包环境::开发, true}, {打包环境::测试, true}, {打包环境::正式, false}};
  for (auto [env, stays] : cases) {
    config->打包环境 = env;
    GameObject* go = GameObject::Create("FrameRate");
    GlobalSystem::正式环境隐藏(go);
    EXPECT_EQ(go->activeSelf(), stays) << engine::EnumName(env);
  }
  // The loop's last case leaves the configuration at 正式, where this callback must not run;
  // reordering the cases would change what is tested.
  GlobalSystem::测试环境([] { FAIL() << "never called"; });
}

TEST_F(LoadPlaneTest, PopupsGoUnderTheCurrentCanvasOrTheGlobalLayer) {
  scenes::RegisterUiTemplates();
  GameObject* layer = engine::ui::CreateUIObject(
      "Popups", engine::ui::CreateCanvas("UI", {1080, 1920}, 0.5f, global->gameObject())->gameObject());
  global->popupLayer = layer;
  Global::弹窗("恢复体力");  // no scene canvas yet: the splash, or between scenes
  ASSERT_EQ(layer->childCount(), 1u);
  auto* pop = layer->child(0)->GetComponent<PopTip>();
  EXPECT_EQ(pop->Title->text, "恢复体力");
  // A popup given one text shows it as both title and info.
  EXPECT_EQ(pop->Info->text, "恢复体力");
  engine::ui::Canvas* scene = engine::ui::CreateCanvas("Canvas");
  global->UICanvas = scene;
  Global::弹窗("体力不足", "还差一点");
  EXPECT_EQ(scene->gameObject()->childCount(), 1u);
  engine::Destroy(scene->gameObject());  // the scene goes: its canvas is no parent any more
  Frame();
  Global::弹窗("获得奖励");
  // Two children, since the first popup is still there and the new one falls back to this layer
  // although the test never resets UICanvas.
  EXPECT_EQ(layer->childCount(), 2u);
}

}  // namespace
