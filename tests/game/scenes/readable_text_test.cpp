// Every text the player can see can be read: each screen of the game is drawn as the runner draws
// it, and every visible line of every text is measured from the frame's own pixels inside its
// box, its ink against what lies behind it. The goal is 4.5:1 for every line, whatever its size,
// the ratio small text needs: on a desktop window the 1920-pixel canvas is shown at a third of its
// size or less, where even the game's large words read as small ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/DailyBook.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunLog.h"
#include "game/gameplay/RunLogStore.h"
#include "game/lobby/Currency.h"
#include "game/lobby/MainScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/PopTip.h"
#include "support/SaveTestSupport.h"

using namespace engine;

namespace {

constexpr float kGoal = 4.5f;

// Relative luminance of an sRGB pixel.
double Luminance(pixel::Rgba8 p) {
  auto lin = [](uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p.r) + 0.7152 * lin(p.g) + 0.0722 * lin(p.b);
}
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Measured {
  std::string what;  // the text's path and line
  double ratio = 0;
};

struct ReadableText : savetest::DataFolderTest {
  std::unique_ptr<render::OffscreenRenderer> renderer;
  std::optional<World> world;
  render::DrawList list;

  void SetUp() override {
    DataFolderTest::SetUp();
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    renderer = render::OffscreenRenderer::Create(1080, 1920, &err);
    ASSERT_TRUE(renderer) << err;
    Screen::Set(1080, 1920);
    Random::InitState(3);
    ads::SetOutcome({});
    scenes::RegisterAll();
    world.emplace();
    ASSERT_TRUE(world->LoadSceneNow(scenes::FirstScene()));
  }
  void TearDown() override {
    world->Shutdown();
    world.reset();
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 40;
    GameProcess::replayLog.reset();
    DataFolderTest::TearDown();
  }

  void Frame() {
    world->Step(1.0f / 60);
    list.Clear();
    ui::UISystem::Current().BuildDrawList(list);  // as the runner draws its frame
    renderer->Render(list);
  }
  void Wait(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) Frame();
  }
  void Open(const std::string& scene) {
    ASSERT_TRUE(world->LoadSceneNow(scene));
    scenes::OnStartedDirectly(scene);
    Wait(1.0f);
  }
  void Click(Vec2 designTopLeft) {
    const Vec2 p = Input::FromTopLeft(designTopLeft.x, designTopLeft.y);
    Input::Current().QueueMouseButton(0, true, p);
    Input::Current().QueueMouseButton(0, false, p);
    Frame();
  }
  PlayersSaveData& record() { return *PlayersDataController::Instance()->PlayersSaveData; }

  // The objects drawn over what was drawn before them, whole: what they cover is not on show.
  static bool Covers(const GameObject* go) {
    return go->GetComponent<PopTip>() || go->name == "Veil" ||
           (go->name == "Backdrop" && go->parent() && go->parent()->name == "AdStandIn");
  }

  // Every visible line of every text on the frame just drawn, measured.
  std::vector<Measured> MeasureScreen() {
    struct Seen {
      const ui::Text* text;
      Rect clip;
    };
    struct Cover {
      Rect rect;
      std::size_t order;
    };
    std::vector<Seen> texts;
    std::vector<std::size_t> textOrder;
    std::vector<Cover> covers;
    std::size_t order = 0;
    std::function<void(const GameObject*, Rect)> walk = [&](const GameObject* go, Rect clip) {
      if (!go->activeInHierarchy() || ui::CanvasGroup::EffectiveAlpha(go) <= 0.01f) return;
      const ui::RectTransform* rt = ui::RectOf(go);
      if (rt && go->GetComponent<ui::RectMask2D>()) {
        const Rect r = rt->WorldRect();
        const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
        clip = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
      }
      ++order;
      if (rt && Covers(go)) covers.push_back({rt->WorldRect(), order});
      if (const auto* t = go->GetComponent<ui::Text>(); t && t->enabled() && !t->text.empty()) {
        const float a = t->color.a * t->canvasRendererColor().a * ui::CanvasGroup::EffectiveAlpha(go);
        if (a > 0.05f) {
          texts.push_back({t, clip});
          textOrder.push_back(order);
        }
      }
      for (const auto& child : go->children()) walk(child.get(), clip);
    };
    std::vector<ui::Canvas*> canvases;
    for (Scene* scene : World::Current().scenes())
      for (const auto& root : scene->roots())
        if (auto* c = root->GetComponent<ui::Canvas>()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const ui::Canvas* a, const ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (ui::Canvas* c : canvases) walk(c->gameObject(), Rect(0, 0, 1080, 1920));

    std::vector<Measured> out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const ui::Text& t = *texts[i].text;
      const Rect rect = ui::RectOf(&t)->WorldRect();
      const bool covered = std::any_of(covers.begin(), covers.end(), [&](const Cover& c) {
        return c.order > textOrder[i] && c.rect.Contains(rect.center());
      });
      if (covered) continue;
      const auto& lines = t.lines();
      for (std::size_t l = 0; l < lines.size(); ++l) {
        const text::TextLine& line = lines[l];
        if (line.width <= 0) continue;
        // Layout space runs down from the rectangle's top-left; the screen's y runs up.
        float x0 = rect.x + line.x, x1 = x0 + line.width;
        float y1 = rect.yMax() - line.top, y0 = y1 - line.height;
        const Rect clip = texts[i].clip;
        x0 = std::max(x0, std::max(clip.x, 0.f)), x1 = std::min(x1, std::min(clip.xMax(), 1080.f));
        y0 = std::max(y0, std::max(clip.y, 0.f)), y1 = std::min(y1, std::min(clip.yMax(), 1920.f));
        if (x1 - x0 < 2 || y1 - y0 < 2) continue;
        std::vector<double> lum;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
          for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            lum.push_back(Luminance(renderer->GetPixel(x, 1920 - 1 - y)));
        if (lum.size() < 16) continue;
        std::sort(lum.begin(), lum.end());
        // What lies behind is most of the box; the ink is its far end, past the softened edges.
        const double behind = lum[lum.size() / 2];
        const double dark = lum[lum.size() / 200], light = lum[lum.size() - 1 - lum.size() / 200];
        const double ink = std::fabs(dark - behind) > std::fabs(light - behind) ? dark : light;
        out.push_back({fmt::format("{} line {} \"{}\"", t.gameObject()->Path(), l, t.text), Ratio(ink, behind)});
      }
    }
    return out;
  }

  void ExpectReadable(const std::string& screen) {
    SCOPED_TRACE(screen);
    const std::vector<Measured> lines = MeasureScreen();
    EXPECT_FALSE(lines.empty());
    for (const Measured& m : lines) EXPECT_GE(m.ratio, kGoal) << m.what << fmt::format(": {:.2f}:1", m.ratio);
  }
};

// The splash's health notice at its full strength, with the client line under it.
TEST_F(ReadableText, TheSplash) {
  Wait(2.45f);  // 60 fixed steps, then a second's fade in: the notice holds from 2.2 s to 2.7 s
  ExpectReadable("the health notice");
}

TEST_F(ReadableText, TheLobbyItsPagesAndItsPopups) {
  Open("MainScene");
  MainScene* lobby = MainScene::Instance();
  ASSERT_NE(lobby, nullptr);
  record().Energy = Players_Energy{3, 5, 0};  // the countdown shows
  Wait(0.5f);
  ExpectReadable("the lobby");
  // A won day and a played one on the daily page's strip, for its marks' numbers.
  DailyBook::Shared().Record(TodayUtc().Plus(-2), {true, 30, 5.0f});
  DailyBook::Shared().Record(TodayUtc().Plus(-1), {false, 9, 2.0f});
  for (int view : {MainScene::DaoPanel, MainScene::WuPanel, MainScene::DuPage, MainScene::SettingsPage,
                   MainScene::DailyPage, MainScene::PracticePage}) {
    lobby->UIViewController->SwitchTo(view);
    Wait(0.8f);
    ExpectReadable(fmt::format("page {}", view));
  }
  lobby->UIViewController->SwitchTo(MainScene::Lobby);
  Wait(0.8f);
  // The sound drawer open.
  Click({1015, 1790});
  Wait(0.6f);
  ExpectReadable("the sound drawer");
  Click({1015, 1790});
  Wait(0.6f);

  auto popup = [&](const std::string& what, const std::function<void()>& open) {
    open();
    Wait(0.5f);
    ExpectReadable(what);
    while (PopTip* top = [] {
      PopTip* found = nullptr;
      for (Scene* scene : World::Current().scenes())
        for (const auto& root : scene->roots())
          for (PopTip* pop : root->GetComponentsInChildren<PopTip>())
            if (!pop->IsClosed()) found = pop;
      return found;
    }())
      top->Close();
    Wait(0.3f);
  };
  popup("the energy offer", [&] { lobby->每日奖励(); });
  popup("the coin offer", [&] {
    if (auto* purse = lobby->gameObject()->GetComponentInChildren<Currency>()) purse->GoldClickFun();
  });
  record().Energy = Players_Energy{0, 5, 0};
  Wait(0.5f);
  ExpectReadable("the lobby with the energy spent");
  popup("the shortage", [&] { lobby->开始_空(); });
}

TEST_F(ReadableText, TheVideoStandIn) {
  Open("MainScene");
  MainScene* lobby = MainScene::Instance();
  ASSERT_NE(lobby, nullptr);
  lobby->每日奖励();
  Wait(0.3f);
  for (Scene* scene : World::Current().scenes())
    for (const auto& root : scene->roots())
      for (PopTip* pop : root->GetComponentsInChildren<PopTip>())
        if (!pop->IsClosed()) pop->OnClick();
  Wait(2.0f);
  ASSERT_NE(GameObject::Find("AdStandIn"), nullptr);
  ExpectReadable("the video stand-in");
}

TEST_F(ReadableText, ARunAndItsResultCard) {
  GameProcess::游戏mode = 游戏mode::道;
  GameProcess::目标块数 = 30;
  Open("GameScene");
  GridController* grid = nullptr;
  for (const auto& root : SceneManager::GetActiveScene()->roots())
    if ((grid = root->GetComponentInChildren<GridController>())) break;
  ASSERT_TRUE(grid && grid->built());
  // A few taps by key, so the lanes' names show over the bottom row.
  for (int i = 0; i < 5; ++i) {
    const char* keys[] = {"D", "F", "J", "K"};
    const KeyCode k = KeyFromName(keys[grid->blackColumnPerRow().back()]);
    Input::Current().QueueKey(k, true);
    Frame();
    Input::Current().QueueKey(k, false);
    Wait(0.3f);  // the flash has faded
  }
  ExpectReadable("a run");
  // A miss: the result card with the red verdict.
  const KeyCode wrong = KeyFromName(grid->blackColumnPerRow().back() == 0 ? "F" : "D");
  Input::Current().QueueKey(wrong, true);
  Frame();
  Input::Current().QueueKey(wrong, false);
  Wait(1.0f);
  ExpectReadable("the result card of a miss");
}

// What the run logs add: the records page's 验, 未验 and 观看, the ghost beside the tile count, and a
// replay's mark with its speed.
TEST_F(ReadableText, TheRecordsMarksTheGhostAndAReplay) {
  RunLog best;
  best.target = 30;
  best.limitMs = 8000;
  best.seed = 4;
  TileDeal deal(best.seed);
  for (int i = 0; i < 30; ++i) {
    best.taps.push_back({200 + 120 * static_cast<int64_t>(i), deal.bottom(), TapBy::Key});
    deal.Advance();
  }
  best.result = {30, best.taps.back().ms, true};
  ASSERT_TRUE(RunLogStore::Keep(best, true));
  Open("MainScene");
  record().最佳游戏记录 = {{游戏mode::道, 30, 3.68f, 0}, {游戏mode::空, 12, 3.5f, 0}};
  MainScene* lobby = MainScene::Instance();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));  // the records page fills its rows as it starts
  lobby = MainScene::Instance();
  lobby->UIViewController->SwitchTo(MainScene::DuPage);
  Wait(0.8f);
  ASSERT_NE(GameObject::Find("Canvas/Plan_DU/Card/Face/Records/道记录/Watch"), nullptr);
  ExpectReadable("the records page with 验, 未验 and 观看");

  GameProcess::游戏mode = 游戏mode::道;
  GameProcess::目标块数 = 30;
  Open("GameScene");
  Wait(1.0f);
  ASSERT_NE(GameObject::Find("Canvas/HUD/GhostMark/Ghost"), nullptr);
  ExpectReadable("a run with its ghost");

  GameProcess::replayLog = best;
  Open("GameScene");
  ASSERT_NE(GameObject::Find("Canvas/Replay/ReplaySpeed"), nullptr);
  ExpectReadable("a replay");
}

}  // namespace
