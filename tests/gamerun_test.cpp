// Whole runs of the game scene: through the `tiles` runner with the autoplay bot, and in process
// for the frame in which a tap shows on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/Frame.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "gameplay/GameProcess.h"
#include "gameplay/Grid.h"
#include "gameplay/GridController.h"
#include "scenes/Scenes.h"
#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RunTiles;

namespace {

const std::vector<std::string> kWonWords{"得道", "居先", "功成", "至矣"};
const std::vector<std::string> kLostWords{"未至", "失手", "功亏", "差矣"};

const std::string kPanel = "Canvas/GameSettlement/Card/";
const std::string kHud = "Canvas/HUD/";

bool In(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// One run through the runner; the UI dump of its last frame, keyed by path.
struct RunOutcome {
  int status = -1;
  std::string output;
  json byPath = json::object();

  bool Has(const std::string& path) const { return byPath.contains(path); }
  std::string Text(const std::string& path) const {
    return Has(path) && byPath[path].contains("text") ? byPath[path]["text"].get<std::string>() : "<none>";
  }
  std::vector<float> Colour(const std::string& path) const {
    return Has(path) ? byPath[path]["color"].get<std::vector<float>>() : std::vector<float>{};
  }
};

// `dataDir` empty: a fresh data folder that goes with the run.
RunOutcome RunGame(std::vector<std::string> args, const std::string& dataDir = "") {
  const std::string dir = testsupport::MakeTempDir("tiles-gamerun");
  std::vector<std::string> all{"--headless", "--data-dir", dataDir.empty() ? dir + "/data" : dataDir,
                               "--seed", "11", "--scene", "GameScene"};
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.end(), {"--dump-ui", "end:" + dir + "/run.json"});
  const auto r = RunTiles(all);
  RunOutcome run;
  run.status = r.status;
  run.output = r.output;
  if (fs::exists(dir + "/run.json")) {
    for (const auto& e : json::parse(testsupport::ReadFile(dir + "/run.json"))) run.byPath[e["path"]] = e;
  }
  fs::remove_all(dir);
  return run;
}

json ReadJson(const std::string& path) { return json::parse(testsupport::ReadFile(path), nullptr, false); }

// The only player record the archive list names, parsed.
json TheRecord(const std::string& dataDir) {
  const json list = ReadJson(dataDir + "/Save/FileData.json");
  EXPECT_TRUE(list.is_array() && list.size() == 1) << list.dump();
  if (!list.is_array() || list.size() != 1) return {};
  return ReadJson(dataDir + "/Save/FileData/" + list[0].get<std::string>());
}

int Count(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (auto p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1)) ++n;
  return n;
}

// One won run shows its settlement and leaves its record; a slower second run keeps the first time.
TEST(GameRun, DaoToThirtyIsWonShownAndKeptAndASlowerRunLeavesTheTime) {
  const std::string data = testsupport::MakeTempDir("tiles-gamerun-data");
  // 30 taps at 8 a second are done at about 3.9 s of game time.
  const RunOutcome run = RunGame({"--mode", "道", "--target", "30", "--autoplay", "8", "--seconds", "5"}, data);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(run.Has(kPanel + "centerStatusTitleText")) << "the settlement is not shown";
  EXPECT_TRUE(In(kWonWords, run.Text(kPanel + "centerStatusTitleText"))) << run.Text(kPanel + "centerStatusTitleText");
  EXPECT_EQ(run.Colour(kPanel + "centerStatusTitleText"), (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(run.Text(kHud + "topRightScoreText"), "30/30");
  EXPECT_EQ(run.Text(kPanel + "centerCpsText"), run.Text(kHud + "topRightCpsText"));
  EXPECT_NE(run.Text(kPanel + "centerCpsText").find("CPM"), std::string::npos);
  EXPECT_NE(run.Text(kPanel + "quoteText"), "");
  EXPECT_EQ(run.Text("Canvas/Seal/Title"), "道");
  EXPECT_EQ(Count(run.output, "游戏结束!"), 1);
  // 30 taps at 8 a second take 3.6 to 3.9 seconds once the grid is up.
  const std::string t = run.Text(kHud + "topRightTimeText");
  EXPECT_TRUE(t == "3.7s" || t == "3.8s" || t == "3.9s") << t;

  const json first = TheRecord(data);
  ASSERT_TRUE(first.contains("最佳游戏记录")) << first.dump();
  ASSERT_EQ(first["最佳游戏记录"].size(), 1u);
  const json best = first["最佳游戏记录"][0];
  EXPECT_EQ(best["mode"], 0);
  EXPECT_EQ(best["块数"], 30);
  EXPECT_EQ(best["分数"], 0);
  const double time = best["时间"].get<double>();
  EXPECT_GT(time, 3.0);
  EXPECT_LT(time, 4.5);

  // 30 taps at 5 a second take about 6.1 s.
  const RunOutcome slow = RunGame({"--mode", "道", "--target", "30", "--autoplay", "5", "--seconds", "7"}, data);
  ASSERT_EQ(slow.status, 0) << slow.output;
  ASSERT_TRUE(In(kWonWords, slow.Text(kPanel + "centerStatusTitleText"))) << "the slower run did not finish";
  const json second = TheRecord(data);
  ASSERT_EQ(second["最佳游戏记录"].size(), 1u);
  EXPECT_EQ(second["最佳游戏记录"][0]["时间"].get<double>(), time);
  EXPECT_EQ(second["FileName"], first["FileName"]);
  fs::remove_all(data);
}

TEST(GameRun, TheBotsMissEndsTheRunAsLost) {
  const RunOutcome run = RunGame({"--mode", "道", "--target", "30", "--autoplay", "8:miss=5", "--seconds", "3"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(In(kLostWords, run.Text(kPanel + "centerStatusTitleText")));
  EXPECT_EQ(run.Colour(kPanel + "centerStatusTitleText"), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(run.Text(kHud + "topRightScoreText"), "4/30");
}

TEST(GameRun, WuEndsByItselfAtItsLimit) {
  const RunOutcome run = RunGame({"--mode", "悟", "--time", "3", "--autoplay", "5", "--seconds", "4"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(In(kWonWords, run.Text(kPanel + "centerStatusTitleText")));
  const std::string t = run.Text(kHud + "topRightTimeText");
  EXPECT_TRUE(t == "3.0/3.0s" || t == "3.1/3.0s") << t;
  EXPECT_EQ(run.Text("Canvas/Subtitle"), "悟在刹那，多点见功");
}

TEST(GameRun, OddValuesFollowTheRulesOfTheRun) {
  // A mode outside the list never meets a target, even a target of 0 and a time of 0.
  const RunOutcome odd = RunGame({"--mode", "7", "--target", "0", "--time", "0", "--autoplay", "10", "--seconds", "2"});
  ASSERT_EQ(odd.status, 0) << odd.output;
  EXPECT_FALSE(odd.Has(kPanel + "centerStatusTitleText"));
  EXPECT_GE(std::stoi(odd.Text(kHud + "topRightScoreText")), 15);
  EXPECT_EQ(odd.Text("Canvas/Seal/Title"), "7");
  // 道 with a target of 0 (or less) is reached at the start.
  const RunOutcome zero = RunGame({"--mode", "道", "--target", "-3", "--seconds", "0.5"});
  ASSERT_EQ(zero.status, 0) << zero.output;
  EXPECT_TRUE(In(kWonWords, zero.Text(kPanel + "centerStatusTitleText")));
  EXPECT_EQ(zero.Text(kPanel + "centerCpsText"), "0.00CPM");
  // Without the bot nothing is tapped: an endless run just goes on.
  const RunOutcome idle = RunGame({"--mode", "空", "--target", "5", "--seconds", "1"});
  ASSERT_EQ(idle.status, 0) << idle.output;
  EXPECT_FALSE(idle.Has(kPanel + "centerStatusTitleText"));
  EXPECT_EQ(idle.Text(kHud + "topRightScoreText"), "0");
}

// ---------------------------------------------------------------------------------------------
// In process: the game scene in a World with the offscreen renderer, as the runner drives it.

struct SceneRun : ::testing::Test {
  std::unique_ptr<engine::render::OffscreenRenderer> renderer;
  std::unique_ptr<engine::World> world;
  engine::render::DrawList list;
  GridController* grid = nullptr;

  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    std::string err;
    ASSERT_TRUE(engine::text::Font::InitDefault(&err)) << err;
    renderer = engine::render::OffscreenRenderer::Create(1080, 1920, &err);
    ASSERT_TRUE(renderer) << err;
    engine::Screen::Set(1080, 1920);
    engine::Random::InitState(5);
    GameProcess::游戏mode = 游戏mode::空;
    GameProcess::目标块数 = 1000;
    scenes::RegisterAll();
    world = std::make_unique<engine::World>();
    ASSERT_TRUE(world->LoadSceneNow("GameScene"));
    scenes::OnStartedDirectly("GameScene");
    for (int i = 0; i < 30 && !Grid(); ++i) Frame();
    ASSERT_TRUE(Grid());
  }
  void TearDown() override {
    if (world) world->Shutdown();
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 40;
  }
  GridController* Grid() {
    if (!grid)
      for (auto& root : engine::SceneManager::GetActiveScene()->roots())
        if ((grid = root->GetComponentInChildren<GridController>())) break;
    return grid && grid->built() ? grid : nullptr;
  }
  // One frame as the runner makes it: step, then draw that frame's image.
  void Frame() {
    world->Step(1.0f / 60);
    list.Clear();
    app::BuildDrawList(list);
    renderer->Render(list);
  }
  engine::Vec2 ScreenCentre(int row, int col) const {
    return engine::ui::RectOf(grid->cell(row, col))->WorldRect().center();
  }
  // The drawn colour at a tile's centre: true for black.
  bool DrawnBlack(int row, int col) const {
    const engine::Vec2 p = ScreenCentre(row, col);
    const auto px = renderer->GetPixel(static_cast<int>(p.x), 1920 - 1 - static_cast<int>(p.y));
    EXPECT_TRUE((px == engine::pixel::Rgba8{0, 0, 0, 255}) || (px == engine::pixel::Rgba8{255, 255, 255, 255}))
        << int(px.r) << "," << int(px.g) << "," << int(px.b);
    return px.r == 0;
  }
  std::vector<int> DrawnColumns() const {
    std::vector<int> cols;
    for (int r = 0; r < grid->rows; ++r)
      for (int c = 0; c < grid->columns; ++c)
        if (DrawnBlack(r, c)) cols.push_back(c);
    return cols;
  }
};

TEST_F(SceneRun, TapShowsAsMovedRowsInTheImageOfItsOwnFrame) {
  for (int tap = 0; tap < 5; ++tap) {
    const std::vector<int32_t> before = grid->blackColumnPerRow();
    ASSERT_EQ(DrawnColumns(), std::vector<int>(before.begin(), before.end()));
    const engine::Vec2 at = ScreenCentre(grid->rows - 1, before.back());
    auto& input = engine::Input::Current();
    input.QueueMouseButton(0, true, at);
    input.QueueMouseButton(0, false, at);
    Frame();  // frame F: the tap arrives at its start, and its image is drawn at its end
    const std::vector<int> drawn = DrawnColumns();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(std::vector<int>(drawn.begin() + 1, drawn.end()), std::vector<int>(before.begin(), before.end() - 1))
        << "tap " << tap << " is not visible in its own frame";
    EXPECT_EQ(GameProcess::Instance()->_correctBlackClicks, tap + 1);
  }
}

TEST_F(SceneRun, BotTapsAtItsRateAndMissesOnRequest) {
  app::AutoplayBot bot(app::Autoplay{10, 13});
  auto& input = engine::Input::Current();
  for (int i = 0; i < 180 && GameProcess::游戏进行中(); ++i) {
    bot.BeforeFrame(engine::Time::timeAsDouble() + 1.0 / 60, input);
    Frame();
  }
  EXPECT_EQ(bot.taps(), 13);
  EXPECT_EQ(GameProcess::Instance()->_correctBlackClicks, 12);
  EXPECT_TRUE(GameProcess::游戏结束了());
}

TEST_F(SceneRun, ANewRunGivesTheBotAFreshScheduleAndCount) {
  app::AutoplayBot bot(app::Autoplay{10, 4});
  auto& input = engine::Input::Current();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      bot.BeforeFrame(engine::Time::timeAsDouble() + 1.0 / 60, input);
      Frame();
    }
  };
  frames(60);  // the first run ends with the bot's 4th tap
  ASSERT_TRUE(GameProcess::游戏结束了());
  frames(120);  // two idle seconds, as on the way to the lobby and back

  grid = nullptr;
  ASSERT_TRUE(world->LoadSceneNow("GameScene"));
  scenes::OnStartedDirectly("GameScene");
  while (!Grid()) frames(1);
  frames(1);
  // The idle seconds are not made up for in a burst: the new run's first frame takes one tap.
  EXPECT_EQ(GameProcess::Instance()->_correctBlackClicks, 1);
  frames(59);
  // And the count starts again: the miss comes with the 4th tap of this run too.
  EXPECT_EQ(bot.taps(), 4);
  EXPECT_EQ(GameProcess::Instance()->_correctBlackClicks, 3);
  EXPECT_TRUE(GameProcess::游戏结束了());
}

TEST_F(SceneRun, RushedTapsOnTheFreshPanelDoNotLeaveTheScene) {
  const int bottom = grid->rows - 1;
  const int white = (grid->blackColumnPerRow().back() + 1) % grid->columns;
  auto& input = engine::Input::Current();
  auto tap = [&](engine::Vec2 at) {
    input.QueueMouseButton(0, true, at);
    input.QueueMouseButton(0, false, at);
  };
  tap(ScreenCentre(bottom, white));
  Frame();
  ASSERT_TRUE(GameProcess::游戏结束了());
  engine::GameObject* home = engine::GameObject::Find("Canvas/GameSettlement/Card/ReturnButton");
  ASSERT_NE(home, nullptr);
  const engine::Vec2 button = engine::ui::RectOf(home)->WorldRect().center();
  int clicks = 0;
  home->GetComponent<engine::ui::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  auto leaving = [&] { return clicks > 0; };
  for (int i = 0; i < 20; ++i) {  // a third of a second of taps
    tap(button);
    Frame();
  }
  EXPECT_FALSE(leaving());
  for (int i = 0; i < 40; ++i) Frame();
  tap(button);
  Frame();
  EXPECT_TRUE(leaving()) << "the panel's button should lead back once it is armed";
}

}  // namespace
