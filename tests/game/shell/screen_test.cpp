// Screen adaptation and the shell's small widgets: the canvas scaled down to the scene's target,
// the safe area's insets, a cover-fit background, the client line and the panel's buttons.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "game/shell/ClientInfo.h"
#include "game/shell/Config.h"
#include "game/shell/ImageAutoSizeToScene.h"
#include "game/shell/Panel.h"
#include "game/shell/SafeArea.h"
#include "support/UiWorld.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

struct ScreenTest : testsupport::UiWorld {
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    engine::Screen::SetSafeArea({});
    UiWorld::TearDown();
  }
  engine::ui::CanvasScaler* scaler() { return canvas->GetComponent<engine::ui::CanvasScaler>(); }
};

TEST_F(ScreenTest, ResolutionsComeFromTheirNames) {
  EXPECT_EQ(Config::ExtractResolution(ResolutionType::Size_1600x720), (std::pair<int32_t, int32_t>{1600, 720}));
  EXPECT_EQ(Config::ExtractResolution(ResolutionType::Size_2560x1440), (std::pair<int32_t, int32_t>{2560, 1440}));
  // A value without a name of that form falls back to 1920 × 1080.
  EXPECT_EQ(Config::ExtractResolution(static_cast<ResolutionType>(9)), (std::pair<int32_t, int32_t>{1920, 1080}));
}

TEST_F(ScreenTest, TheCanvasIsScaledDownToTheTargetNeverUp) {
  struct Case {
    ResolutionType target;
    float before, after;
    const char* line;
  };
  const Case cases[] = {
      {ResolutionType::Size_1600x720, 1, 0.67f, "Canvas,当前的缩放比例:1,目标比例:0.67"},
      {ResolutionType::Size_2560x1440, 0.8f, 0.8f, "Canvas,当前的缩放比例:0.8,目标比例:1.33"},
  };
  for (const Case& c : cases) {
    engine::ScopedLogCapture log;
    scaler()->scaleFactor = c.before;
    world.BeginBuild();  // the fields are set before its creation hook, as a scene sets them
    auto* config = GameObject::Create("Config")->AddComponent<Config>();
    config->RealResolution = c.target;
    world.EndBuild();
    EXPECT_FLOAT_EQ(scaler()->scaleFactor, c.after);
    const auto [w, h] = config->RealSize();
    EXPECT_EQ(
        log->Texts(LogLevel::Info),
        (std::vector<std::string>{"Size_1920x1080", fmt::format("设计分辨率1920x1080,当前分辨率{}x{}", w, h), c.line}));
    EXPECT_EQ(Config::Instance(), config);
    engine::Destroy(config->gameObject());
    Frame();
    EXPECT_EQ(Config::Instance(), nullptr);  // a destroyed one is no instance
  }
}

TEST_F(ScreenTest, SafeAreaTakesHalfTheInsets) {
  struct Case {
    engine::Rect safe;
    float height, y;
  };
  const Case cases[] = {
      {{0, 0, 1080, 2320}, -40, -20},   // a notch at the top: 40 off, moved down 20
      {{0, 100, 1080, 2200}, -100, 0},  // equal insets: centred
      {{0, -50, 1080, 2600}, 0, 0},     // reaching past the screen counts as the whole screen
  };
  engine::Screen::Set(1080, 2400);
  for (const Case& c : cases) {
    engine::Screen::SetSafeArea(c.safe);
    GameObject* area = engine::ui::CreateUIObject("Safe", root());
    engine::ui::RectOf(area)->StretchToParent();
    auto* safe = area->AddComponent<SafeArea>();
    int ends = 0;
    safe->StartEndFun.Add([&] { ++ends; });
    Frame();
    EXPECT_FLOAT_EQ(engine::ui::RectOf(area)->sizeDelta.y, c.height);
    EXPECT_FLOAT_EQ(engine::ui::RectOf(area)->anchoredPosition().y, c.y);
    EXPECT_EQ(ends, 1);
    engine::Destroy(area);
  }
}

TEST_F(ScreenTest, BackgroundCoversTheCanvasAndCanSitAtTheBottom) {
  engine::Screen::Set(1000, 500);
  scaler()->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  Frame();
  for (定位 where : {定位::中间, 定位::正下方}) {
    GameObject* go = engine::ui::CreateUIObject("Background", root());
    auto* image = go->AddComponent<engine::ui::Image>();
    image->sprite = engine::render::Sprite::FromTexture(std::make_shared<engine::pixel::Texture>(400, 400));
    go->AddComponent<ImageAutoSizeToScene>()->定位 = where;
    Frame();
    auto* rt = engine::ui::RectOf(go);
    EXPECT_EQ(rt->sizeDelta, (engine::Vec2{1000, 1000}));
    EXPECT_EQ(rt->pivot.y, where == 定位::正下方 ? 0.f : 0.5f);
    EXPECT_EQ(rt->anchorMin.y, where == 定位::正下方 ? 0.f : 0.5f);
  }
  // Without an image nothing happens, and nothing breaks.
  engine::ui::CreateUIObject("Bare", root())->AddComponent<ImageAutoSizeToScene>();
  Frame();
}

TEST_F(ScreenTest, ClientLineNamesVersionScreenRateAndWordSize) {
  engine::Screen::Set(1080, 2400, 96, 60);
  auto* info = root()->AddComponent<ClientInfo>();
  info->text = engine::ui::CreateUIObject("Line", root())->AddComponent<engine::ui::Text>();
  Frame();
  EXPECT_EQ(info->text->text, "Client_" + engine::Application::version() + "_1080x2400_60hz_x64");
  EXPECT_EQ(ClientInfo::Instance(), info);
}

TEST_F(ScreenTest, PanelClosesByHidingOrForGood) {
  for (bool hide : {true, false}) {
    GameObject* go = engine::ui::CreateUIObject("Panel", root());
    engine::ui::RectOf(go)->sizeDelta = {600, 600};
    auto* panel = go->AddComponent<Panel>();
    GameObject* x = engine::ui::CreateUIObject("Close", go);
    x->AddComponent<engine::ui::Image>();
    panel->CloseButton.push_back(x->AddComponent<engine::ui::Button>());
    panel->隐藏模式 = hide;
    int shown = 0;
    panel->StartFun.Add([&] { ++shown; });
    engine::Ref<GameObject> ref(go);
    Frame();
    Click(CentreOf(x));
    ASSERT_EQ(static_cast<bool>(ref), hide);
    if (hide) {
      EXPECT_FALSE(go->activeSelf());
      panel->显示面板();
      EXPECT_TRUE(go->activeSelf());
      EXPECT_EQ(shown, 1);
      engine::Destroy(go);
      Frame();
    }
  }
}

}  // namespace
