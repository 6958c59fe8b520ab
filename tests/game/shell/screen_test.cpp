// Screen adaptation and the shell's small widgets: the canvas scaled down to the scene's target,
// the safe area's insets, a cover-fit background, the client line and the panel's buttons; and the
// game's own use of them: a canvas scaled to the screen it shows on, a safe frame in the canvas's
// units and a layout that spreads the design over it.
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
#include "game/shell/SafeLayout.h"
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

// ---------------------------------------------------------------------------------------------
// The game's scenes: the screen measured and followed

// A canvas as the game's scenes make it: a constant scale that Config sets from the screen.
struct FittedTest : ScreenTest {
  Config* config = nullptr;
  void Fit() {
    scaler()->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
    world.BeginBuild();
    config = root()->AddComponent<Config>();
    config->DesignResolution = config->RealResolution = ResolutionType::Size_1080x1920;
    config->followScreen = true;
    config->allowUpscale = true;
    config->scaler = engine::Ref<engine::ui::CanvasScaler>(scaler());
    world.EndBuild();
  }
};

TEST_F(FittedTest, TheCanvasScalesSoTheDesignFitsTheSafeAreaUpOrDown) {
  struct Case {
    int w, h;
    engine::Rect safe;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, {}, 1},
      {720, 1280, {}, 0.67f},                    // 0.6667 to two decimals
      {1440, 3200, {}, 1.33f},                   // up as well: the width decides
      {1080, 1920, {0, 60, 1080, 1760}, 0.92f},  // the unsafe strips make room for the whole design
      {1920, 1080, {}, 0.56f},                   // a wide window: the height decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}x{}", c.w, c.h));
    engine::Screen::Set(c.w, c.h);
    engine::Screen::SetSafeArea(c.safe);
    Fit();
    EXPECT_FLOAT_EQ(scaler()->scaleFactor, c.scale);
    engine::Destroy(config);
    Frame();
  }
}

TEST_F(FittedTest, AScreenTooThinForTheDesignStillScalesAndSaysSoOnce) {
  for (auto [w, h] : {std::pair{1, 16384}, std::pair{16384, 1}}) {
    SCOPED_TRACE(fmt::format("{}x{}", w, h));
    engine::Screen::Set(w, h);
    engine::ScopedLogCapture log;
    Fit();
    // Two decimals would make it nothing; the exact scale still shows the whole design.
    EXPECT_FLOAT_EQ(scaler()->scaleFactor, std::min(w / 1080.f, h / 1920.f));
    // A second canvas on the same screen (the global object's) adds no second line.
    auto* second = root()->AddComponent<Config>();
    second->followScreen = true;
    second->ScaleCanvas();
    Frame();
    int lines = 0;
    for (const auto& t : log->Texts(LogLevel::Warning)) lines += t.find("过于狭长") != std::string::npos;
    EXPECT_EQ(lines, 1);
    engine::Destroy(config);
    engine::Destroy(second);
    Frame();
  }
}

TEST_F(FittedTest, TheCanvasFollowsTheSafeAreaChangingWhileItShowsAndSaysSoOnce) {
  engine::Screen::Set(1080, 2400);
  Fit();
  EXPECT_FLOAT_EQ(scaler()->scaleFactor, 1);
  engine::ScopedLogCapture log;
  engine::Screen::SetSafeArea({0, 0, 1080, 1200});  // half the screen left
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(scaler()->scaleFactor, 0.62f);
  EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(ScreenTest, TheGamesSafeFrameTakesEveryInsetInCanvasUnitsWithinItsShapes) {
  struct Case {
    int w, h;
    engine::Rect safe;
    float scale;
    engine::Rect frame;  // on the screen, pixels from the bottom-left
  };
  const Case cases[] = {
      {1080, 2400, {0, 60, 1080, 2240}, 1, {0, 60, 1080, 2240}},      // strips at the top and bottom
      {1080, 1920, {0, 60, 1080, 1760}, 0.92f, {0, 60, 1080, 1760}},  // in canvas units, as many pixels
      {1920, 1080, {}, 0.56f, {555, 0, 810, 1080}},                   // no wider than 3:4, in the middle
      {1, 16384, {}, 1 / 1080.f, {0, 8190.75f, 1, 2.5f}},             // no taller than 1:2.5, in the middle
      {1080, 1920, {40, 0, 1000, 1920}, 1, {40, 0, 1000, 1920}},      // the sides count too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}x{}", c.w, c.h));
    engine::Screen::Set(c.w, c.h);
    engine::Screen::SetSafeArea(c.safe);
    scaler()->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler()->scaleFactor = c.scale;
    GameObject* go = engine::ui::CreateUIObject("SafeArea", root());
    engine::ui::RectOf(go)->StretchToParent();
    auto* area = go->AddComponent<SafeArea>();
    area->inCanvasUnits = true;
    area->minAspect = 0.4f;
    area->maxAspect = 0.75f;
    Frame();
    const engine::Rect r = engine::ui::RectOf(go)->WorldRect();
    EXPECT_NEAR(r.x, c.frame.x, 0.05f);
    EXPECT_NEAR(r.y, c.frame.y, 0.05f);
    EXPECT_NEAR(r.width, c.frame.width, 0.05f);
    EXPECT_NEAR(r.height, c.frame.height, 0.05f);
    engine::Destroy(go);
    Frame();
  }
}

// A frame of the design's 1080 × 1920 and one object of each kind the layout knows, placed as the
// scene kit places them (from the top-left corner, y down).
struct LayoutTest : ScreenTest {
  GameObject* frame = nullptr;
  GameObject* Placed(const char* name, GameObject* parent, engine::Rect r) {
    GameObject* go = engine::ui::CreateUIObject(name, parent);
    auto* rt = engine::ui::RectOf(go);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {r.width, r.height};
    rt->SetAnchoredPosition({r.x, -r.y});
    return go;
  }
  // Where an object is, from the canvas's top-left corner, y down.
  engine::Rect At(GameObject* go) {
    const engine::Rect w = engine::ui::RectOf(go)->WorldRect();
    return {w.x, float(engine::Screen::height()) - w.yMax(), w.width, w.height};
  }
};

TEST_F(LayoutTest, ObjectsSpreadOverTheFrameKeepTheirCornersAndBandsSpanIt) {
  scaler()->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize;  // a canvas pixel a pixel
  world.BeginBuild();
  auto* layout = root()->AddComponent<SafeLayout>();
  GameObject* card = Placed("Card", root(), {160, 575, 760, 250});  // the 道 card: centred at (540, 700)
  GameObject* corner = Placed("Corner", root(), {965, 1740, 100, 100});
  auto* crt = engine::ui::RectOf(corner);
  crt->SetAnchors({1, 0}, {1, 0});  // the bottom-right corner's: 15 in, 80 up
  crt->SetAnchoredPosition({-115, 180});
  GameObject* bar = Placed("Bar", root(), {0, 40, 1080, 150});
  GameObject* button = Placed("Button", bar, {880, 30, 150, 90});
  GameObject* page = engine::ui::CreateUIObject("Page", root());
  engine::ui::RectOf(page)->StretchToParent();
  GameObject* inPage = Placed("InPage", page, {90, 470, 900, 980});
  GameObject* kept = Placed("Kept", root(), {0, 0, 10, 10});
  SafeLayout::Keep(kept);
  world.EndBuild();
  Frame();
  // The design's own screen: every number as placed, to the last bit.
  EXPECT_EQ(engine::ui::RectOf(card)->anchorMin, engine::Vec2(0, 1));
  EXPECT_EQ(crt->anchorMin, engine::Vec2(1, 0));
  EXPECT_EQ(At(card), engine::Rect(160, 575, 760, 250));
  EXPECT_EQ(At(button), engine::Rect(880, 70, 150, 90));

  struct Case {
    int w, h;
    engine::Rect card, corner, button, inPage;
  };
  const Case cases[] = {
      // Taller: centres a quarter lower, sizes kept; the corner stays the corner's.
      {1080, 2400, {160, 750, 760, 250}, {965, 2220, 100, 100}, {880, 98.75f, 150, 90}, {90, 710, 900, 980}},
      // Wider: the bar spans the width and its button goes along; the card keeps its size.
      {1440, 1920, {340, 575, 760, 250}, {1325, 1740, 100, 100}, {1198.33f, 70, 150, 90}, {270, 470, 900, 980}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}x{}", c.w, c.h));
    engine::Screen::Set(c.w, c.h);
    Frame();
    auto near = [](engine::Rect a, engine::Rect b) {
      return std::fabs(a.x - b.x) < 0.05f && std::fabs(a.y - b.y) < 0.05f && std::fabs(a.width - b.width) < 0.05f &&
             std::fabs(a.height - b.height) < 0.05f;
    };
    auto show = [](engine::Rect r) { return fmt::format("[{}, {}, {}, {}]", r.x, r.y, r.width, r.height); };
    EXPECT_TRUE(near(At(card), c.card)) << show(At(card));
    EXPECT_TRUE(near(At(corner), c.corner)) << show(At(corner));
    EXPECT_TRUE(near(At(button), c.button)) << show(At(button));
    EXPECT_TRUE(near(At(inPage), c.inPage)) << show(At(inPage));
    EXPECT_NEAR(At(bar).width, c.w, 0.05f);
    EXPECT_EQ(At(kept), engine::Rect(0, 0, 10, 10));  // left as placed
  }
  (void)layout;
}

}  // namespace
