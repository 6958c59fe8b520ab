// Frames that draw only what changed: an unchanged frame draws nothing, every kind of change is
// drawn, and a frame drawn in parts, or from pictures kept at their drawn size, has exactly the
// pixels of a frame drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/internal/SdlDrawer.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/scenes/Scenes.h"
#include "support/RunTiles.h"
#include "support/UiWorld.h"

namespace {

using namespace engine;
using render::DrawList;
using render::OffscreenRenderer;

bool SamePixels(const pixel::Texture& a, const pixel::Texture& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.pixels(), b.pixels(), static_cast<size_t>(a.pitch()) * a.height()) == 0;
}

// A picture with a different colour in every pixel, so a sample off by one shows.
std::shared_ptr<render::Sprite> Noise(int w, int h, bool opaque) {
  auto t = std::make_shared<pixel::Texture>(w, h);
  uint32_t x = 12345;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w; ++i) {
      x = x * 1664525u + 1013904223u;
      t->SetPixel(i, y,
                  {static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16), static_cast<uint8_t>(x >> 8),
                   opaque ? uint8_t{255} : static_cast<uint8_t>(x)});
    }
  return render::Sprite::FromTexture(t, "noise");
}

struct Redraw : testsupport::UiWorld {
  std::unique_ptr<OffscreenRenderer> renderer;
  DrawList list;

  void SetUp() override {
    UiWorld::SetUp();
    std::string err;
    renderer = OffscreenRenderer::Create(1080, 1920, &err);
    ASSERT_TRUE(renderer) << err;
  }
  // A frame as the runner makes it: a world step, the canvases' list, the renderer.
  bool Draw() {
    Frame();
    ui::UISystem::Current().BuildDrawList(list);
    return renderer->Render(list);
  }
  GameObject* Box(const char* name, Rect r, GameObject* parent = nullptr) {
    GameObject* go = ui::CreateUIObject(name, parent ? parent : root());
    auto* rt = ui::RectOf(go);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = r.size();
    rt->SetAnchoredPosition({r.x, -r.y});
    return go;
  }
};

TEST_F(Redraw, AnUnchangedFrameDrawsNothingAndTheFirstChangedOneDrawsAgain) {
  Box("Panel", Rect(0, 0, 1080, 1920))->AddComponent<ui::Image>()->color = Color::FromHex(0xF3ECDD);
  auto* label = Box("Label", Rect(100, 100, 600, 120))->AddComponent<ui::Text>();
  label->text = "道空悟";
  label->fontSize = 72;
  label->color = Color::black();
  ASSERT_TRUE(Draw());
  const uint64_t calls = renderer->stats().drawCalls;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Draw());
    EXPECT_EQ(renderer->stats().drawCalls, calls);
  }
  label->text = "道空";
  EXPECT_TRUE(Draw());
  EXPECT_GT(renderer->stats().drawCalls, calls);
  EXPECT_FALSE(Draw());
}

// A masked area at rest (the swipe selector's page) is as still as the rest of the screen: the same
// clip is no change. What changes under the mask, or the mask itself, is drawn.
TEST_F(Redraw, ARestingMaskedAreaDrawsNothing) {
  Box("Panel", Rect(0, 0, 1080, 1920))->AddComponent<ui::Image>()->color = Color::FromHex(0xF3ECDD);
  GameObject* page = Box("Page", Rect(100, 300, 800, 600));
  page->AddComponent<ui::RectMask2D>();
  auto* card = Box("Card", Rect(-200, 100, 700, 300), page)->AddComponent<ui::Image>();  // reaches past the mask
  card->color = Color::FromHex(0x1F1B16);
  ASSERT_TRUE(Draw());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Draw());
  card->color = Color::FromHex(0xB8322A);
  EXPECT_TRUE(Draw());
  EXPECT_FALSE(Draw());
  ui::RectOf(page)->sizeDelta = {700, 600};
  EXPECT_TRUE(Draw());
  EXPECT_FALSE(Draw());
}

TEST_F(Redraw, EveryKindOfChangeIsDrawn) {
  GameObject* panel = Box("Panel", Rect(0, 0, 1080, 1920));
  panel->AddComponent<ui::Image>()->color = Color::FromHex(0xE6DCC6);
  auto* group = panel->AddComponent<ui::CanvasGroup>();
  auto* box = Box("Box", Rect(100, 400, 200, 200), panel)->AddComponent<ui::Image>();
  box->color = Color::FromHex(0x1F1B16);
  auto* pic = Box("Pic", Rect(400, 400, 300, 200), panel)->AddComponent<ui::Image>();
  pic->sprite = Noise(30, 20, true);
  auto* label = Box("Label", Rect(100, 100, 600, 120), panel)->AddComponent<ui::Text>();
  label->text = "一";
  label->fontSize = 64;
  label->color = Color::black();
  const auto other = Noise(20, 30, false);

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"text", [&] { label->text = "二"; }},
      {"colour", [&] { box->color = Color::FromHex(0xB8322A); }},
      {"alpha", [&] { group->alpha = 0.5f; }},
      {"position",
       [&] {
         ui::RectOf(box)->SetAnchoredPosition({130, -420});
       }},
      {"sprite", [&] { pic->sprite = other; }},
      {"new object", [&] { Box("New", Rect(700, 1200, 100, 100), panel)->AddComponent<ui::Image>(); }},
      {"destroyed object", [&] { Destroy(pic->gameObject()); }},
      {"tween",
       [&] {
         TweenAnchorPos(ui::RectOf(box), {600, -900}, 1.f);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Draw();
    ASSERT_FALSE(Draw()) << "the frame before the change was not at rest";
    c.make();
    EXPECT_TRUE(Draw());
  }
  // A tween keeps changing the picture frame after frame.
  EXPECT_TRUE(Draw());
}

// A window resize reaches the drawer as a new letterbox for the same list.
TEST_F(Redraw, ANewWindowSizeIsDrawn) {
  Box("Box", Rect(100, 100, 300, 300))->AddComponent<ui::Image>()->color = Color::FromHex(0xB8322A);
  Frame();
  ui::UISystem::Current().BuildDrawList(list);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(sdl);
  {
    render::SdlDrawer drawer(sdl, SDL_ScaleModeLinear, SDL_PIXELFORMAT_ARGB8888, true);
    const auto small = render::Letterbox::Fit({1080, 1920}, {540, 800});
    const auto large = render::Letterbox::Fit({1080, 1920}, {800, 800});
    EXPECT_TRUE(drawer.Draw(list, small, Color::black(), true));
    EXPECT_FALSE(drawer.Draw(list, small, Color::black(), true));
    EXPECT_TRUE(drawer.Draw(list, large, Color::black(), true));
    EXPECT_FALSE(drawer.Draw(list, large, Color::black(), true));
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// Scaled pictures are kept at their drawn size once they were drawn there twice: the copy must
// show exactly what scaling them shows, opaque or blended, at full or partial alpha.
TEST_F(Redraw, APictureKeptAtItsDrawnSizeShowsWhatScalingItShows) {
  Box("Paper", Rect(0, 0, 1080, 1920))->AddComponent<ui::Image>()->sprite = Noise(270, 480, true);
  auto* seal = Box("Seal", Rect(100, 200, 132, 132))->AddComponent<ui::Image>();
  seal->sprite = Noise(96, 96, false);
  auto* faded = Box("Faded", Rect(300, 300, 500, 170))->AddComponent<ui::Image>();
  faded->sprite = Noise(37, 23, true);
  faded->color = Color(1, 1, 1, 0.5f);
  auto* small = Box("Small", Rect(300, 600, 20, 30))->AddComponent<ui::Image>();
  small->sprite = Noise(64, 64, false);
  ASSERT_TRUE(Draw());
  const auto scaled = renderer->ReadPixels();
  const size_t uploads = renderer->cachedTextureCount();
  renderer->Invalidate();
  ASSERT_TRUE(renderer->Render(list));
  EXPECT_GE(renderer->cachedTextureCount(), uploads + 4) << "the pictures were not kept at their size";
  EXPECT_TRUE(SamePixels(*scaled, *renderer->ReadPixels()));
}

// Something on screen that changes once a second, like the energy countdown.
class SecondsShown : public Component {
 public:
  ui::Text* text = nullptr;
  void Update() override { text->text = std::to_string(static_cast<int>(Time::time())); }
};

TEST_F(Redraw, ATextThatChangesOnceASecondIsDrawnOnceASecond) {
  Box("Panel", Rect(0, 0, 1080, 1920))->AddComponent<ui::Image>()->color = Color::FromHex(0xF3ECDD);
  auto* text = Box("Countdown", Rect(100, 100, 400, 100))->AddComponent<ui::Text>();
  text->fontSize = 60;
  text->color = Color::black();
  text->gameObject()->AddComponent<SecondsShown>()->text = text;
  for (int i = 0; i < 3 * 60; ++i) Draw();
  // The first frame, then the changes at one, two and three seconds.
  EXPECT_EQ(renderer->stats().framesDrawn, 4u);
}

// ---------------------------------------------------------------------------------------------
// The game's own screens

// One screen of the game through its own scenes, drawn as the headless runner draws it.
struct GameScreen : ::testing::Test {
  std::string data = testsupport::MakeTempDir("tiles-redraw");
  std::unique_ptr<OffscreenRenderer> renderer;
  std::unique_ptr<World> world;
  DrawList list;
  GridController* grid = nullptr;
  int partial = 0;  // frames drawn in parts, not whole

  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::string err;
    ASSERT_TRUE(text::Font::InitDefault(&err)) << err;
    Application::SetPersistentDataPath(data);
    Screen::Set(1080, 1920);
    Random::InitState(7);
    scenes::RegisterAll();
    renderer = OffscreenRenderer::Create(1080, 1920, &err);
    ASSERT_TRUE(renderer) << err;
    world = std::make_unique<World>();
    ASSERT_TRUE(world->LoadSceneNow(scenes::FirstScene()));
  }
  void TearDown() override {
    if (world) world->Shutdown();
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    Log::SetConsoleEnabled(true);
  }
  void StartGame(游戏mode mode, int target) {
    GameProcess::游戏mode = mode;
    GameProcess::目标块数 = target;
    ASSERT_TRUE(world->LoadSceneNow("GameScene"));
    scenes::OnStartedDirectly("GameScene");
    for (auto& root : SceneManager::GetActiveScene()->roots())
      if ((grid = root->GetComponentInChildren<GridController>())) break;
    for (int i = 0; i < 60 && grid && !grid->built(); ++i) Frame();
    ASSERT_TRUE(grid && grid->built());
  }
  void TapBlack() {
    const int bottom = grid->rows - 1;
    Grid* tile = grid->cell(bottom, grid->blackColumnPerRow()[static_cast<size_t>(bottom)]);
    ASSERT_NE(tile, nullptr);
    const Vec2 at = ui::RectOf(tile)->WorldRect().center();
    Input::Current().QueueMouseButton(0, true, at);
    Input::Current().QueueMouseButton(0, false, at);
  }
  // A frame; when it was drawn in parts, its pixels must equal the same list drawn whole.
  void Frame() {
    world->Step(1.0f / 60);
    list.Clear();
    ui::UISystem::Current().BuildDrawList(list);
    const uint64_t before = renderer->stats().pixelsDrawn;
    if (!renderer->Render(list)) return;
    if (renderer->stats().pixelsDrawn - before >= 1080u * 1920u) return;
    ++partial;
    const auto parts = renderer->ReadPixels();
    renderer->Invalidate();
    renderer->Render(list);
    ASSERT_TRUE(SamePixels(*parts, *renderer->ReadPixels())) << "frame " << Time::frameCount();
  }
  void Frames(int n) {
    for (int i = 0; i < n && !HasFatalFailure(); ++i) Frame();
  }
  static void Pointer(float x, float y, int button = -1) {
    const Vec2 p = Input::FromTopLeft(x, y);
    Input::Current().QueueMouseMove(p);
    if (button >= 0) Input::Current().QueueMouseButton(0, button == 1, p);
  }
};

TEST_F(GameScreen, TheLobbyDrawnInPartsEqualsTheLobbyDrawnWhole) {
  ASSERT_TRUE(world->LoadSceneNow("MainScene"));
  Frames(60);
  // A pointer over the 道 card, pressed, and let go away from it: its look changes, no run starts.
  Pointer(540, 700);
  Frames(20);
  Pointer(540, 700, 1);
  Frames(20);
  Pointer(540, 1500);
  Frames(5);
  Pointer(540, 1500, 0);
  Frames(40);
  EXPECT_GT(partial, 0);
}

TEST_F(GameScreen, ARunDrawnInPartsEqualsTheRunDrawnWhole) {
  StartGame(游戏mode::空, 1 << 30);
  for (int i = 0; i < 40 && !HasFatalFailure(); ++i) {
    TapBlack();
    Frame();
  }
  EXPECT_GT(partial, 30);
}

TEST_F(GameScreen, TheSettlementDrawnInPartsEqualsTheSettlementDrawnWhole) {
  StartGame(游戏mode::道, 5);
  for (int i = 0; i < 5 && !HasFatalFailure(); ++i) {
    TapBlack();
    Frame();
  }
  ASSERT_TRUE(GameProcess::游戏结束了());
  // The panel arms its button after a moment; then a pointer over it and away.
  Frames(90);
  Pointer(540, 1400);
  Frames(20);
  Pointer(540, 300);
  Frames(20);
  // At rest the settlement draws nothing, and its picture is still the whole one.
  const uint64_t drawn = renderer->stats().framesDrawn;
  Frames(30);
  EXPECT_EQ(renderer->stats().framesDrawn, drawn);
  const auto resting = renderer->ReadPixels();
  renderer->Invalidate();
  renderer->Render(list);
  EXPECT_TRUE(SamePixels(*resting, *renderer->ReadPixels()));
}

}  // namespace
