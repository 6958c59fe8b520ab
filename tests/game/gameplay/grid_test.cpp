// The tile grid: its geometry, the row shift, which tiles take taps, and its faults.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/GameAudio.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunLog.h"
#include "game/scenes/GameSceneLayout.h"

namespace ui = engine::ui;
using engine::Color;
using engine::LogLevel;

// Sets a known layout of black columns, as a run would have reached it.
struct GridControllerTestAccess {
  static void SetBlack(GridController& g, std::vector<int32_t> columns) {
    g._blackColumnPerRow = std::move(columns);
    g.RefreshAllCells();
  }
};

namespace {

struct GridTest : ::testing::Test {
  engine::World world;
  engine::ScopedLogCapture log;
  engine::GameObject* canvas = nullptr;
  GridController* grid = nullptr;

  GridTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::Random::InitState(1234);
    canvas = ui::CreateCanvas("Canvas")->gameObject();
    ui::CreateEventSystem();
  }

  // A grid on a rectangle of w × h centred on the canvas.
  GridController* MakeGrid(float w, float h, engine::Template tile = scenes::GridTileTemplate()) {
    engine::GameObject* go = ui::CreateUIObject("Grid", canvas);
    ui::RectOf(go)->sizeDelta = {w, h};
    grid = go->AddComponent<GridController>();
    grid->Grid_Template = std::move(tile);
    return grid;
  }
  // Frames until the delayed build has run (it comes a little over 0.1 s after the first frame).
  void BuildNow() {
    for (int i = 0; i < 30 && !grid->built(); ++i) world.Step(1.0f / 60);
    ASSERT_TRUE(grid->built());
  }
  std::vector<int32_t> Black() const { return grid->blackColumnPerRow(); }
  Color ColourAt(int row, int col) const { return grid->cell(row, col)->Image->color; }
  void ExpectColoursMatch(const std::vector<int32_t>& black) const {
    for (int r = 0; r < grid->rows; ++r)
      for (int c = 0; c < grid->columns; ++c)
        EXPECT_EQ(ColourAt(r, c), c == black[static_cast<std::size_t>(r)] ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1))
            << r << "," << c;
  }
  void ExpectOnlyBottomRowInteractable() const {
    for (int r = 0; r < grid->rows; ++r)
      for (int c = 0; c < grid->columns; ++c)
        EXPECT_EQ(grid->cell(r, c)->Button->interactable(), r == grid->rows - 1) << r << "," << c;
  }
  void Click(int row, int col) { grid->cell(row, col)->Button->Press(); }
};

TEST_F(GridTest, GeometryOnA1000By1500Rectangle) {
  MakeGrid(1000, 1500);
  BuildNow();
  EXPECT_FLOAT_EQ(grid->cellWidth(), 242.5f);
  EXPECT_FLOAT_EQ(grid->cellHeight(), 292.0f);
  EXPECT_FLOAT_EQ(grid->startX(), -378.75f);
  EXPECT_FLOAT_EQ(grid->startY(), 604.0f);
  auto placed = [&](int r, int c) { return ui::RectOf(grid->cell(r, c))->anchoredPosition(); };
  EXPECT_EQ(placed(0, 0), engine::Vec2(-378.75f, 604.0f));
  EXPECT_EQ(placed(4, 3), engine::Vec2(378.75f, -604.0f));
  EXPECT_EQ(ui::RectOf(grid->cell(2, 1))->size(), engine::Vec2(242.5f, 292.0f));
  // Row-major from the top-left: the tiles are the grid's children in that order.
  ASSERT_EQ(grid->gameObject()->childCount(), 20u);
  EXPECT_EQ(grid->gameObject()->child(5), grid->cell(1, 1)->gameObject());
  EXPECT_EQ(grid->cell(3, 2)->row(), 3);
  EXPECT_EQ(grid->cell(3, 2)->col(), 2);
  ExpectColoursMatch(Black());
  ExpectOnlyBottomRowInteractable();
}

TEST_F(GridTest, TheGridIsEmptyUntilAlittleAfterItsFirstFrame) {
  MakeGrid(400, 500);
  world.Step(1.0f / 60);  // first frame: the build is scheduled
  EXPECT_FALSE(grid->built());
  EXPECT_EQ(grid->gameObject()->childCount(), 0u);
  world.StepSeconds(0.09f);
  EXPECT_FALSE(grid->built());
  BuildNow();
  EXPECT_GE(engine::Time::time(), 0.1f);
}

struct ShiftTest : GridTest {
  GameProcess* process = nullptr;
  void SetUp() override {
    MakeGrid(1000, 1500);
    process = engine::GameObject::Create("GameProcess")->AddComponent<GameProcess>();
    BuildNow();
    process->游戏开始();
    GridControllerTestAccess::SetBlack(*grid, {2, 0, 3, 1, 1});
  }
};

TEST_F(ShiftTest, BlackTileOfTheBottomRowMovesEveryRowDown) {
  Click(4, 1);
  const auto b = Black();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_GE(b[0], 0);
  EXPECT_LT(b[0], 4);
  EXPECT_EQ(std::vector<int32_t>(b.begin() + 1, b.end()), (std::vector<int32_t>{2, 0, 3, 1}));
  EXPECT_EQ(process->_correctBlackClicks, 1);
  ExpectColoursMatch(b);
  ExpectOnlyBottomRowInteractable();
}

TEST_F(ShiftTest, WhiteTileOfTheBottomRowEndsTheRunAndKeepsTheColours) {
  Click(4, 2);
  EXPECT_EQ(process->游戏Status, 游戏状态::游戏结束);
  EXPECT_FALSE(process->游戏Win);
  EXPECT_EQ(Black(), (std::vector<int32_t>{2, 0, 3, 1, 1}));
  ExpectColoursMatch({2, 0, 3, 1, 1});
  ExpectOnlyBottomRowInteractable();
  // After the end the grid still moves on a black tap, but nothing is counted.
  Click(4, 1);
  EXPECT_EQ(Black()[4], 1);
  EXPECT_EQ(Black()[3], 3);
  EXPECT_EQ(process->_correctBlackClicks, 0);
}

TEST_F(ShiftTest, EveryTapSoundsItsTileWhateverTheRunIsDoing) {
  auto config = std::make_shared<AudioConfig>();
  config->点击黑块sfx = engine::AudioClip::Create("black", std::vector<float>(800, 0.f), 1, 8000);
  config->点击白块sfx = engine::AudioClip::Create("white", std::vector<float>(800, 0.f), 1, 8000);
  CreateGameAudioSystem(engine::GameObject::Create("Audio"), config);
  auto& heard = engine::AudioEngine::Current().log();
  Click(4, 1);           // black
  Click(4, 0);           // white: the run ends
  Click(4, 2);           // white again, after the end
  Click(4, Black()[4]);  // black after the end still sounds and moves
  std::vector<std::string> clips;
  for (const auto& e : heard.Find(engine::AudioEventKind::PlayOneShot)) clips.push_back(e.clipName);
  EXPECT_EQ(clips, (std::vector<std::string>{"black", "white", "white", "black"}));
}

TEST_F(ShiftTest, OnlyTheBottomRowAnswers) {
  EXPECT_FALSE(grid->IsWrongBottomRowClick(3, 0));  // not the bottom row: never "wrong"
  EXPECT_TRUE(grid->IsWrongBottomRowClick(4, 0));
  EXPECT_FALSE(grid->IsWrongBottomRowClick(4, 1));
  grid->OnGridClicked(3, 3);  // an upper row's black tile: nothing moves
  EXPECT_EQ(Black(), (std::vector<int32_t>{2, 0, 3, 1, 1}));
  // And the pointer cannot reach an upper row at all: its buttons are not interactable.
  const engine::Vec2 at = ui::RectOf(grid->cell(3, 3))->WorldRect().center();
  auto& input = engine::Input::Current();
  input.QueueMouseButton(0, true, at);
  input.QueueMouseButton(0, false, at);
  world.Step(1.0f / 60);
  EXPECT_EQ(Black(), (std::vector<int32_t>{2, 0, 3, 1, 1}));
  EXPECT_EQ(process->游戏Status, 游戏状态::进行中);
}

TEST_F(ShiftTest, PointerTapAtTheBlackTileMovesTheRowsInThatFrame) {
  const engine::Vec2 at = ui::RectOf(grid->cell(4, 1))->WorldRect().center();
  auto& input = engine::Input::Current();
  input.QueueMouseButton(0, true, at);
  input.QueueMouseButton(0, false, at);
  world.Step(1.0f / 60);
  EXPECT_EQ(Black()[4], 1);
  EXPECT_EQ(Black()[3], 3);
  EXPECT_EQ(process->_correctBlackClicks, 1);
}

// The tile's button answers the press, not the release: a mouse button held on the black tile for
// three seconds has counted its tile, and sounded it, in the frame it went down; the release, and
// whatever the pointer did between, adds nothing. Keys still reach the tile through its click.
TEST_F(ShiftTest, ATileCountsAsThePointerGoesDownAndOnlyOnce) {
  auto config = std::make_shared<AudioConfig>();
  config->点击黑块sfx = engine::AudioClip::Create("black", std::vector<float>(800, 0.f), 1, 8000);
  CreateGameAudioSystem(engine::GameObject::Create("Audio"), config);
  auto& heard = engine::AudioEngine::Current().log();
  auto& input = engine::Input::Current();
  const auto centre = [&](int col) { return ui::RectOf(grid->cell(4, col))->WorldRect().center(); };
  const engine::Vec2 black = centre(1);
  const engine::Vec2 above = ui::RectOf(grid->cell(2, 1))->WorldRect().center();
  enum class Press { Mouse, Touch };
  struct Case {
    const char* what;
    Press press;
    std::vector<engine::Vec2> path;  // where the pointer goes while held
  };
  const Case cases[] = {
      {"the mouse held still", Press::Mouse, {}},
      {"the mouse sliding off and back", Press::Mouse, {above, black}},
      {"the mouse sliding off, released elsewhere", Press::Mouse, {above}},
      {"a finger held still", Press::Touch, {}},
      {"a finger sliding off and back", Press::Touch, {above, black}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = process->_correctBlackClicks;
    const int sounded = heard.CountStarts("black");
    GridControllerTestAccess::SetBlack(*grid, {2, 0, 3, 1, 1});
    if (c.press == Press::Mouse) input.QueueMouseButton(0, true, black);
    else input.QueueTouch(7, engine::TouchPhase::Began, black);
    world.Step(1.0f / 60);
    EXPECT_EQ(process->_correctBlackClicks, before + 1);
    EXPECT_EQ(Black()[4], 1);  // the rows came down at once: the next tile waits in the next column
    EXPECT_EQ(heard.CountStarts("black"), sounded + 1);
    engine::Vec2 at = black;
    for (const engine::Vec2& p : c.path) {
      at = p;
      if (c.press == Press::Mouse) input.QueueMouseMove(p);
      else input.QueueTouch(7, engine::TouchPhase::Moved, p);
      world.StepSeconds(1.5f, 1.0f / 60);
    }
    world.StepSeconds(3.0f, 1.0f / 60);
    if (c.press == Press::Mouse) input.QueueMouseButton(0, false, at);
    else input.QueueTouch(7, engine::TouchPhase::Ended, at);
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(process->_correctBlackClicks, before + 1);
    EXPECT_EQ(heard.CountStarts("black"), sounded + 1);
    EXPECT_EQ(process->游戏Status, 游戏状态::进行中);  // the release on a now-white tile is no miss
  }
  // The right button is no tap; a key's click, with no press before it, still is.
  const int before = process->_correctBlackClicks;
  input.QueueMouseButton(1, true, centre(Black()[4]));
  input.QueueMouseButton(1, false, centre(Black()[4]));
  world.Step(1.0f / 60);
  EXPECT_EQ(process->_correctBlackClicks, before);
  ASSERT_NE(ui::EventSystem::CurrentOrNull(), nullptr);
  EXPECT_TRUE(ui::EventSystem::CurrentOrNull()->ClickCentreOf(grid->cell(4, Black()[4])->gameObject()));
  EXPECT_EQ(process->_correctBlackClicks, before + 1);
}

// Every row's column comes from the run's own stream of the engine's random source, in the order
// the rows are made: the five of the build from the top down, then one new top row per tap. What
// else draws from the global source meanwhile changes nothing.
TEST_F(GridTest, RowsTakeTheirColumnsFromTheRandomSourceInTurn) {
  constexpr uint32_t kSeed = 20240307;
  constexpr int kTaps = 40;
  engine::RandomStream stream(kSeed);
  std::vector<int32_t> expected;
  for (int i = 0; i < 5 + kTaps; ++i) expected.push_back(stream.Range(0, 4));

  MakeGrid(1000, 1500);
  grid->seed = kSeed;
  BuildNow();
  std::vector<int32_t> drawn = Black();
  for (int tap = 0; tap < kTaps; ++tap) {
    engine::Random::NextUInt();
    Click(4, Black().back());
    drawn.push_back(Black().front());
  }
  EXPECT_EQ(drawn, expected);
  // The seed alone deals the grid, as a run log is re-played.
  TileDeal deal(kSeed);
  EXPECT_EQ(std::vector<int32_t>(expected.begin(), expected.begin() + 5), deal.rows());
  // And the source really moves: a grid stuck on one column is no game.
  EXPECT_GT(std::set<int32_t>(drawn.begin(), drawn.end()).size(), 1u);
}

TEST_F(GridTest, OneByOneGridIsAlwaysBlack) {
  MakeGrid(300, 300);
  grid->columns = 1;
  grid->rows = 1;
  auto* process = engine::GameObject::Create("GameProcess")->AddComponent<GameProcess>();
  BuildNow();
  process->游戏开始();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ColourAt(0, 0), Color(0, 0, 0, 1));
    EXPECT_TRUE(grid->cell(0, 0)->Button->interactable());
    Click(0, 0);
  }
  EXPECT_EQ(process->_correctBlackClicks, 5);
}

TEST_F(GridTest, WithoutAGameProcessTapsStillMoveTheRows) {
  MakeGrid(400, 500);
  BuildNow();
  GridControllerTestAccess::SetBlack(*grid, {0, 1, 2, 3, 0});
  Click(4, 0);
  EXPECT_EQ(Black()[4], 3);
  Click(4, 1);  // a white tile: no one to tell, nothing changes
  EXPECT_EQ(Black()[4], 3);
}

TEST_F(GridTest, MissingTemplateLogsAndNeverBuilds) {
  MakeGrid(400, 500, engine::Template{});
  world.StepSeconds(0.5f);
  EXPECT_FALSE(grid->built());
  EXPECT_EQ(log->Count(LogLevel::Error, "Grid_Template 未设置。"), 1);
  EXPECT_EQ(log->Entries().back().context, "Grid");
}

TEST_F(GridTest, GridOffARectangleLogsAndBuildsNothing) {
  auto* go = engine::GameObject::Create("PlainGrid");
  grid = go->AddComponent<GridController>();
  grid->Grid_Template = scenes::GridTileTemplate();
  world.StepSeconds(0.5f);
  EXPECT_FALSE(grid->built());
  EXPECT_EQ(go->childCount(), 0u);
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "RectTransform"));
}

TEST_F(GridTest, TilesWithoutImageOrButtonOrRectangle) {
  // Every other tile lacks its image; all of them sit on plain transforms.
  auto count = std::make_shared<int>(0);
  engine::Template odd([count](engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("Tile", parent);
    auto* tile = go->AddComponent<Grid>();
    auto* b = go->AddComponent<ui::Button>();
    tile->Button = engine::Ref<ui::Button>(b);
    if ((*count)++ % 2 == 0) tile->Image = engine::Ref<ui::Image>(go->AddComponent<ui::Image>());
    return go;
  });
  MakeGrid(400, 500, odd);
  BuildNow();
  EXPECT_EQ(grid->cell(2, 3)->transform()->localPosition, engine::Vec3(3, -2, 0));
  // Tile 1 (row 0, column 1) has no image: it keeps its place, but its button was never set up.
  Grid* bare = grid->cell(0, 1);
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(bare->Image);
  EXPECT_EQ(bare->Button->interactable(), true);  // untouched default, not the recolouring's false
  EXPECT_EQ(grid->cell(0, 0)->Button->interactable(), false);
}

TEST_F(GridTest, SetupLeavesTheTapAsTheButtonsOnlyListener) {
  int stray = 0;
  engine::Template tileWithListener([&stray](engine::GameObject* parent) {
    engine::GameObject* go = scenes::GridTileTemplate().Build(parent);
    go->GetComponent<ui::Button>()->onClick.AddListener([&stray] { ++stray; });
    return go;
  });
  MakeGrid(400, 500, tileWithListener);
  BuildNow();
  Click(4, Black()[4]);
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(grid->cell(4, 0)->Button->onClick.GetListenerCount(), 1u);
}

}  // namespace
