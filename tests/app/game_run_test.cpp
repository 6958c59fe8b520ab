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
#include "game/data/DesktopSettings.h"
#include "game/gameplay/GameKeys.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/Ghost.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/gameplay/RunLog.h"
#include "game/gameplay/RunLogStore.h"
#include "game/gameplay/RunReplay.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Theme.h"
#include "support/RunTiles.h"

struct GridControllerTestAccess {
  static void SetBlack(GridController& g, std::vector<int32_t> columns) {
    g._blackColumnPerRow = std::move(columns);
    g.RefreshAllCells();
  }
};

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
  std::vector<std::string> all{"--headless", "--data-dir", dataDir.empty() ? dir + "/data" : dataDir, "--seed", "11",
                               "--scene",    "GameScene"};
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
  // A lost run's verdict in the seal's red ink.
  const std::vector<float> verdict = run.Colour(kPanel + "centerStatusTitleText");
  const float red[] = {theme::kSealInk.r, theme::kSealInk.g, theme::kSealInk.b, theme::kSealInk.a};
  ASSERT_EQ(verdict.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(verdict[i], red[i], 1e-4f) << i;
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
// Keys through the runner's scripts.

// The black column of each row (top row first) that a run with these arguments builds, read from
// a dump taken once the grid is up. The same seed builds the same grid again.
std::vector<int> BuiltColumns(const std::vector<std::string>& args) {
  const std::string dir = testsupport::MakeTempDir("tiles-gamerun-grid");
  std::vector<std::string> all{"--headless",
                               "--data-dir",
                               dir + "/data",
                               "--seed",
                               "11",
                               "--scene",
                               "GameScene",
                               "--seconds",
                               "0.3",
                               "--dump-ui",
                               "end:" + dir + "/grid.json"};
  all.insert(all.end(), args.begin(), args.end());
  const auto r = RunTiles(all);
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<int> columns;
  int i = 0;
  for (const auto& e : ReadJson(dir + "/grid.json")) {
    if (e["path"] != "Canvas/Grid/Grid") continue;
    if (e["color"][0].get<double>() == 0) columns.push_back(i % 4);
    ++i;
  }
  fs::remove_all(dir);
  EXPECT_EQ(columns.size(), 5u);
  return columns;
}

// Script lines pressing `keys` from `at` on, a tenth of a second apart.
std::string KeyLines(const std::vector<std::string>& keys, double at) {
  std::string out;
  for (const std::string& k : keys) {
    out += std::to_string(at) + " key " + k + "\n";
    at += 0.1;
  }
  return out;
}

const std::vector<std::vector<std::string>> kLanes{
    {"D", "F", "J", "K"}, {"Left", "Down", "Up", "Right"}, {"1", "2", "3", "4"}};

// In every mode: four right keys count, from each hand position, and the fifth key, in a white
// tile's column, ends the run. Keys a script names that no keyboard has, or that tap nothing, are
// passed over.
TEST(GameRun, KeysPlayEveryMode) {
  struct Case {
    std::vector<std::string> args;
    std::string score;
  };
  const std::vector<Case> cases{{{"--mode", "道", "--target", "30"}, "4/30"},
                                {{"--mode", "空", "--target", "50"}, "4"},
                                {{"--mode", "悟", "--time", "30"}, "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const std::vector<int> cols = BuiltColumns(c.args);
    ASSERT_EQ(cols.size(), 5u);
    // Bottom row first: rows 4 to 1 are tapped right, then row 0 comes down and is missed.
    std::vector<std::string> keys;
    for (int k = 0; k < 4; ++k)
      keys.push_back(
          kLanes[static_cast<std::size_t>(k % 3)][static_cast<std::size_t>(cols[static_cast<std::size_t>(4 - k)])]);
    keys.push_back(kLanes[0][static_cast<std::size_t>((cols[0] + 1) % 4)]);
    const std::string dir = testsupport::MakeTempDir("tiles-gamerun-keys");
    testsupport::WriteFile(dir + "/keys.txt", "0.35 key NoSuchKey\n0.4 key Q\n0.45 key F13\n" + KeyLines(keys, 0.5));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--script", dir + "/keys.txt", "--seconds", "1.6"});
    const RunOutcome run = RunGame(args);
    fs::remove_all(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.Text(kHud + "topRightScoreText"), c.score);
    EXPECT_TRUE(In(kLostWords, run.Text(kPanel + "centerStatusTitleText"))) << "the fifth key did not end the run";
    EXPECT_NE(run.output.find("unknown key 'NoSuchKey'"), std::string::npos);
  }
}

TEST(GameRun, EscapeLeavesTheGameForTheLobby) {
  const std::string dir = testsupport::MakeTempDir("tiles-gamerun-esc");
  testsupport::WriteFile(dir + "/esc.txt", "0.5 key Escape\n");
  const RunOutcome run = RunGame({"--script", dir + "/esc.txt", "--seconds", "3"});
  fs::remove_all(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(run.Has("Canvas/Grid")) << "still in the game scene";
  EXPECT_FALSE(run.Has("Canvas/BackButton"));
  EXPECT_EQ(Count(run.output, "游戏模式:"), 1);
  EXPECT_EQ(Count(run.output, "游戏结束!"), 0) << "leaving abandons the run";
}

// A lost run's settlement, then R: one point paid and a new run of the same target; the second,
// rushed R pays nothing more. At 0 energy the popup says so and the settlement stays.
TEST(GameRun, PlayAgainPaysOnePointAndKeepsTheTarget) {
  const std::vector<std::string> args{"--mode", "道", "--target", "12"};
  const std::vector<int> cols = BuiltColumns(args);
  ASSERT_EQ(cols.size(), 5u);
  const std::string dir = testsupport::MakeTempDir("tiles-gamerun-again");
  const std::string data = dir + "/data";
  const std::string miss = KeyLines({kLanes[0][static_cast<std::size_t>((cols[4] + 1) % 4)]}, 0.5);
  testsupport::WriteFile(dir + "/again.txt", miss + "1.5 key R\n1.55 key R\n");
  auto withScript = [&](double seconds) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--script", dir + "/again.txt", "--seconds", std::to_string(seconds)});
    return a;
  };
  std::vector<std::string> againArgs = withScript(4);
  againArgs.insert(againArgs.end(), {"--dump-ui", "1.7:" + dir + "/panel.json"});
  const RunOutcome run = RunGame(againArgs, data);
  ASSERT_EQ(run.status, 0) << run.output;
  // The next run loads behind the loading panel, which takes every tap meanwhile.
  bool behindThePanel = false;
  for (const auto& e : ReadJson(dir + "/panel.json"))
    behindThePanel = behindThePanel || (e["path"] == "Global/LoadPlane" && e["alpha"] == 1 && e["raycast"] == true);
  EXPECT_TRUE(behindThePanel) << "no loading panel over the way to the next run";
  EXPECT_EQ(Count(run.output, "游戏模式:道"), 2) << "no second run started";
  EXPECT_FALSE(run.Has(kPanel + "centerStatusTitleText")) << "the new run shows a settlement";
  EXPECT_EQ(run.Text(kHud + "topRightScoreText"), "0/12");
  EXPECT_EQ(TheRecord(data)["Energy"]["体力"], 4);

  // No energy left, and an offline time to come, so none comes back meanwhile.
  json record = TheRecord(data);
  record["Energy"]["体力"] = 0;
  record["上次离线时间"] = "12/31/2099 00:00:00";
  testsupport::WriteFile(data + "/Save/FileData/" + record["FileName"].get<std::string>(), record.dump(2));
  // R meets the shortage popup over the settlement; Escape then closes the popup, and only it.
  testsupport::WriteFile(dir + "/broke.txt", miss + "1.5 key R\n2.2 key Escape\n");
  std::vector<std::string> brokeArgs = args;
  brokeArgs.insert(brokeArgs.end(),
                   {"--script", dir + "/broke.txt", "--seconds", "3", "--dump-ui", "2.1:" + dir + "/popup.json"});
  const RunOutcome broke = RunGame(brokeArgs, data);
  ASSERT_EQ(broke.status, 0) << broke.output;
  auto saysShortage = [](const json& entries) {
    for (const auto& e : entries)
      if (e.contains("text") && e["text"] == "体力不足") return true;
    return false;
  };
  // Said in a popup (or, with no popup to show it in, in the log).
  EXPECT_TRUE(saysShortage(ReadJson(dir + "/popup.json")) || broke.output.find("体力不足") != std::string::npos)
      << "no word of the shortage";
  EXPECT_FALSE(saysShortage(broke.byPath)) << "Escape left the popup open";
  EXPECT_EQ(Count(broke.output, "游戏模式:道"), 1);
  EXPECT_TRUE(In(kLostWords, broke.Text(kPanel + "centerStatusTitleText"))) << "the settlement did not stay";
  EXPECT_EQ(TheRecord(data)["Energy"]["体力"], 0);
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------------------------
// In process: the game scene in a World with the offscreen renderer, as the runner drives it.

struct SceneRun : ::testing::Test {
  std::unique_ptr<engine::render::OffscreenRenderer> renderer;
  std::unique_ptr<engine::World> world;
  engine::render::DrawList list;
  GridController* grid = nullptr;
  // A data folder of the test's own: whatever a run reads or leaves stays in it.
  std::string data = testsupport::MakeTempDir("tiles-scenerun");

  // The run the scene plays; a derived suite chooses its own.
  virtual void ChooseRun() {
    GameProcess::游戏mode = 游戏mode::空;
    GameProcess::目标块数 = 1000;
  }

  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetPersistentDataPath(data);
    std::string err;
    ASSERT_TRUE(engine::text::Font::InitDefault(&err)) << err;
    renderer = engine::render::OffscreenRenderer::Create(1080, 1920, &err);
    ASSERT_TRUE(renderer) << err;
    engine::Screen::Set(1080, 1920);
    engine::Random::InitState(5);
    ChooseRun();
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
    GameProcess::目标时间 = 10.0f;
    GameProcess::replayLog.reset();
    GameProcess::nextSeed.reset();
    engine::Time::SetTimeScale(1);
    fs::remove_all(data);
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
  // The idle seconds are not made up for in a burst: the new run's taps keep its own clock and
  // come one at a time from its first quarter second.
  for (int i = 0; i < 30 && bot.taps() == 0; ++i) frames(1);
  EXPECT_EQ(bot.taps(), 1);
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

// ---------------------------------------------------------------------------------------------
// Taps at the time of their own events, in process.

// A pointer, a finger and a key each tap at the time their event carries, held to the frame that
// takes it in, and the run's log says when, where and by what.
TEST_F(SceneRun, EachTapIsLoggedAtItsEventsTime) {
  auto& input = engine::Input::Current();
  const GameProcess* p = GameProcess::Instance();
  const int bottom = grid->rows - 1;
  struct Case {
    const char* by;
    double into;  // seconds into the coming frame
    TapBy expected;
  };
  const Case cases[] = {{"mouse", 0.0071, TapBy::Mouse}, {"touch", 0.0123, TapBy::Touch}, {"key", 0.003, TapBy::Key}};
  for (const Case& c : cases) {
    const double at = engine::Time::timeAsDouble() + c.into;
    const int col = grid->blackColumnPerRow().back();
    const engine::Vec2 centre = ScreenCentre(bottom, col);
    const std::string by = c.by;
    if (by == "mouse") {
      input.QueueMouseButton(0, true, centre, at);
      input.QueueMouseButton(0, false, centre, at);
    } else if (by == "touch") {
      input.QueueTouch(1, engine::TouchPhase::Began, centre, 1, 0, at);
      input.QueueTouch(1, engine::TouchPhase::Ended, centre, 1, 0, at);
    } else {
      input.QueueKey(engine::KeyFromName(std::string(1, "DFJK"[col])), true, at);
    }
    Frame();
    if (by == "key") input.QueueKey(engine::KeyFromName(std::string(1, "DFJK"[col])), false);
    ASSERT_FALSE(p->runLog().taps.empty()) << c.by;
    const RunTap& tap = p->runLog().taps.back();
    EXPECT_EQ(tap.ms, ToRunMs(at - p->StartTime())) << c.by;
    EXPECT_EQ(tap.col, col) << c.by;
    EXPECT_EQ(tap.by, c.expected) << c.by;
    Frame();
  }
  EXPECT_EQ(p->_correctBlackClicks, 3);
  EXPECT_EQ(p->runLog().taps.size(), 3u);
}

struct WuRun : SceneRun {
  void ChooseRun() override {
    GameProcess::游戏mode = 游戏mode::悟;
    GameProcess::目标时间 = 0.995f;
  }
};

// In the frame that passes the limit, a tap whose event came before the limit still counts, and
// one after it does not; the run's time is the limit itself.
TEST_F(WuRun, ATapBeforeTheLimitCountsInTheFrameThatPassesIt) {
  auto& input = engine::Input::Current();
  while (engine::Time::timeAsDouble() + 1.0 / 60 < 0.995) Frame();
  const GameProcess* p = GameProcess::Instance();
  ASSERT_TRUE(GameProcess::游戏进行中());
  const int counted = p->_correctBlackClicks;
  const int bottom = grid->rows - 1;
  const engine::Vec2 first = ScreenCentre(bottom, grid->blackColumnPerRow().back());
  const engine::Vec2 second = ScreenCentre(bottom, grid->blackColumnPerRow()[static_cast<std::size_t>(bottom - 1)]);
  for (auto [at, where] : {std::pair{0.990, first}, std::pair{0.997, second}}) {
    input.QueueMouseButton(0, true, where, at);
    input.QueueMouseButton(0, false, where, at);
  }
  Frame();
  EXPECT_TRUE(GameProcess::游戏结束了());
  EXPECT_TRUE(p->游戏Win);
  EXPECT_EQ(p->_correctBlackClicks, counted + 1);
  ASSERT_FALSE(p->runLog().taps.empty());
  EXPECT_EQ(p->runLog().taps.back().ms, 990);
  EXPECT_EQ(p->runLog().result, (RunResult{counted + 1, 995, true}));
  EXPECT_EQ(p->_liveTime, 0.995f);
}

// ---------------------------------------------------------------------------------------------
// The ghost and the replay, in process.

// A run as a player who never misses plays it on `seed`'s grid: `n` taps `gap` ms apart from `first`.
RunLog CleanRun(游戏mode mode, int32_t target, int64_t limitMs, uint32_t seed, int n, int64_t first, int64_t gap) {
  RunLog log;
  log.mode = mode;
  log.target = target;
  log.limitMs = limitMs;
  log.seed = seed;
  TileDeal deal(seed);
  for (int i = 0; i < n; ++i) {
    log.taps.push_back({first + gap * i, deal.bottom(), TapBy::Key});
    deal.Advance();
  }
  log.result = {n, mode == 游戏mode::悟 ? limitMs : log.taps.back().ms, true};
  return log;
}

struct GhostRun : SceneRun {
  RunLog best = CleanRun(游戏mode::道, 30, 8000, 9, 30, 300, 111);
  void ChooseRun() override {
    GameProcess::游戏mode = 游戏mode::道;
    GameProcess::目标块数 = 30;
    ASSERT_TRUE(RunLogStore::Keep(best, true));
  }
  static const engine::ui::UIDumpEntry* Mark(const std::vector<engine::ui::UIDumpEntry>& dump) {
    return engine::ui::FindInDump(dump, "Canvas/HUD/GhostMark/Ghost");
  }
};

TEST_F(GhostRun, TheGhostShowsTheBestRunsTilesAtTheSameRunTime) {
  std::vector<int64_t> times;
  for (const RunTap& t : best.taps) times.push_back(t.ms);
  const GameProcess* p = GameProcess::Instance();
  int seen = 0;
  for (int i = 0; i < 300; ++i) {
    Frame();
    const auto dump = engine::ui::DumpUI();
    const engine::ui::UIDumpEntry* ghost = Mark(dump);
    ASSERT_NE(ghost, nullptr) << "frame " << i;
    const int expected = Ghost::TapsBefore(times, p->FrameMs());
    ASSERT_EQ(ghost->text, std::to_string(expected)) << "at " << p->FrameMs() << " ms";
    seen = std::max(seen, expected);
  }
  EXPECT_EQ(seen, 30);  // five seconds: the whole best run went by
  EXPECT_EQ(Ghost::TapsBefore(times, 300), 0);
  EXPECT_EQ(Ghost::TapsBefore(times, 301), 1);
  EXPECT_EQ(Ghost::TapsBefore(times, 1000000), 30);
}

TEST_F(GhostRun, NoGhostWithTheSwitchOffInEndlessPlayOrWithoutABestRun) {
  struct Case {
    const char* what;
    游戏mode mode;
    bool ghostOn;
    bool bestKept;
    bool shown;
  };
  const Case cases[] = {
      {"道 with its best", 游戏mode::道, true, true, true},
      {"对影 off", 游戏mode::道, false, true, false},
      {"空 has no ghost", 游戏mode::空, true, true, false},
      {"悟 without a best run", 游戏mode::悟, true, false, false},
  };
  for (const Case& c : cases) {
    DesktopSettings settings;
    settings.ghost = c.ghostOn;
    DesktopSettings::Change(settings);
    fs::remove_all(RunLogStore::Folder());
    if (c.bestKept) {
      RunLog b = best;
      b.mode = c.mode;
      ASSERT_TRUE(RunLogStore::Keep(b, true));
    }
    GameProcess::游戏mode = c.mode;
    grid = nullptr;
    ASSERT_TRUE(world->LoadSceneNow("GameScene"));
    scenes::OnStartedDirectly("GameScene");
    for (int i = 0; i < 40; ++i) Frame();
    const auto dump = engine::ui::DumpUI();
    EXPECT_EQ(Mark(dump) != nullptr, c.shown) << c.what;
  }
  DesktopSettings::Reset();
}

struct ReplayRun : SceneRun {
  RunLog played = CleanRun(游戏mode::道, 12, 8000, 21, 12, 400, 97);
  void ChooseRun() override {
    played.taps.back().by = TapBy::Touch;
    GameProcess::replayLog = played;
  }
};

TEST_F(ReplayRun, APlaysBackItsTapsAtTheirTimesAndKeepsNothing) {
  const GameProcess* p = GameProcess::Instance();
  ASSERT_TRUE(GameProcess::IsReplaying());
  EXPECT_EQ(GameProcess::游戏mode, 游戏mode::道);
  EXPECT_EQ(GameProcess::目标块数, 12);
  EXPECT_EQ(p->seed, 21u);
  auto dump = engine::ui::DumpUI();
  ASSERT_NE(engine::ui::FindInDump(dump, "Canvas/Replay/ReplayMark/Text"), nullptr);
  EXPECT_EQ(engine::ui::FindInDump(dump, "Canvas/Replay/ReplayMark/Text")->text, "回放");
  // The player's own taps land on the cover, not on the grid.
  auto& input = engine::Input::Current();
  const engine::Vec2 black = ScreenCentre(grid->rows - 1, grid->blackColumnPerRow().back());
  input.QueueMouseButton(0, true, black);
  input.QueueMouseButton(0, false, black);
  Frame();
  EXPECT_TRUE(p->runLog().taps.empty());
  for (int i = 0; i < 240 && !GameProcess::游戏结束了(); ++i) Frame();
  ASSERT_TRUE(GameProcess::游戏结束了());
  EXPECT_EQ(p->runLog().taps, played.taps);
  EXPECT_EQ(p->runLog().result, played.result);
  EXPECT_EQ(p->_correctBlackClicks, 12);
  EXPECT_EQ(p->_liveTime, 1.467f);
  // No next run from a replay's card, and nothing kept of it.
  dump = engine::ui::DumpUI();
  EXPECT_EQ(engine::ui::FindInDump(dump, "Canvas/GameSettlement/Card/AgainButton"), nullptr);
  EXPECT_TRUE(RunLogStore::RecentRuns().empty());
  EXPECT_FALSE(RunLogStore::Best(游戏mode::道).log);
}

TEST_F(ReplayRun, SpacePausesAndTheArrowsHalveAndDoubleTheSpeed) {
  auto& input = engine::Input::Current();
  RunReplay* replay = nullptr;
  for (auto& root : engine::SceneManager::GetActiveScene()->roots())
    if ((replay = root->GetComponentInChildren<RunReplay>())) break;
  ASSERT_NE(replay, nullptr);
  const GameProcess* p = GameProcess::Instance();
  const auto press = [&](const char* key) {
    const engine::KeyCode k = engine::KeyFromName(key);
    input.QueueKey(k, true);
    Frame();
    input.QueueKey(k, false);
    Frame();
  };
  const auto speedText = [] {
    const auto dump = engine::ui::DumpUI();
    const auto* e = engine::ui::FindInDump(dump, "Canvas/Replay/ReplaySpeed");
    return e ? e->text.value_or("") : std::string("<none>");
  };
  press("Right");
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_EQ(speedText(), "×2");
  press("Left");
  press("Left");
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(speedText(), "×0.5");
  for (int i = 0; i < 5; ++i) press("Left");
  EXPECT_EQ(replay->speed(), RunReplay::kSlowest);  // held at an eighth
  for (int i = 0; i < 8; ++i) press("Right");
  EXPECT_EQ(replay->speed(), RunReplay::kFastest);
  press("Space");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(speedText(), "暂停");
  // While paused nothing moves: no tap, no time.
  const std::size_t played = replay->played();
  const int64_t at = p->FrameMs();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(replay->played(), played);
  EXPECT_EQ(p->FrameMs(), at);
  press("Space");
  EXPECT_EQ(engine::Time::timeScale(), RunReplay::kFastest);
  for (int i = 0; i < 120 && !GameProcess::游戏结束了(); ++i) Frame();
  ASSERT_TRUE(GameProcess::游戏结束了());
  // The lane keys are not taps in a replay: the arrows pressed above added none.
  EXPECT_EQ(p->runLog().taps, this->played.taps);
  EXPECT_EQ(p->runLog().result, this->played.result);
  // The result card comes at the ordinary pace.
  Frame();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Keys in process: each lane key is a tap on its column of the bottom row, in the frame it arrives.

const std::vector<std::vector<std::string>> kHands{{"D", "F", "J", "K"},
                                                   {"Left", "Down", "Up", "Right"},
                                                   {"1", "2", "3", "4"},
                                                   {"Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4"}};

struct KeyRun : SceneRun {
  std::vector<engine::KeyCode> held;
  // Presses now (for the next frame); the frame after next releases, as the runner's scripts do.
  void Press(const std::string& name) {
    const engine::KeyCode k = engine::KeyFromName(name);
    engine::Input::Current().QueueKey(k, true);
    held.push_back(k);
  }
  void FrameAndRelease() {
    Frame();
    for (auto k : held) engine::Input::Current().QueueKey(k, false);
    held.clear();
  }
  int Count() const { return GameProcess::Instance()->_correctBlackClicks; }
  int BottomBlack() const { return grid->blackColumnPerRow().back(); }
  static engine::ui::UIDumpEntry Dumped(const std::string& path) {
    const auto dump = engine::ui::DumpUI();
    const engine::ui::UIDumpEntry* e = engine::ui::FindInDump(dump, path);
    EXPECT_NE(e, nullptr) << path << " is not in the dump";
    return e ? *e : engine::ui::UIDumpEntry{};
  }
  static bool InDump(const std::string& path) {
    const auto dump = engine::ui::DumpUI();
    return engine::ui::FindInDump(dump, path) != nullptr;
  }
  // A tile as the dump tells it: the tiles share one path, in row-major order from the top-left.
  engine::ui::UIDumpEntry Tile(int row, int col) const {
    int i = 0;
    for (const auto& e : engine::ui::DumpUI())
      if (e.path == "Canvas/Grid/Grid" && i++ == row * grid->columns + col) return e;
    ADD_FAILURE() << "no tile " << row << "," << col << " in the dump";
    return {};
  }
  // The button a key of the scene presses.
  static engine::GameObject* ButtonOfKey(engine::Ref<engine::ui::Button> GameKeys::*which) {
    for (auto& root : engine::SceneManager::GetActiveScene()->roots())
      if (auto* keys = root->GetComponentInChildren<GameKeys>())
        if (engine::ui::Button* b = ((*keys).*which).get()) return b->gameObject();
    return nullptr;
  }
};

TEST_F(KeyRun, EveryLaneKeyTapsItsColumnAndShowsInItsOwnFrame) {
  int taps = 0;
  for (const auto& hand : kHands) {
    for (int i = 0; i < 3; ++i) {
      const std::vector<int32_t> before = grid->blackColumnPerRow();
      Press(hand[static_cast<std::size_t>(before.back())]);
      FrameAndRelease();
      const std::vector<int> drawn = DrawnColumns();
      ASSERT_EQ(drawn.size(), 5u);
      EXPECT_EQ(std::vector<int>(drawn.begin() + 1, drawn.end()), std::vector<int>(before.begin(), before.end() - 1))
          << hand[static_cast<std::size_t>(before.back())] << " is not visible in its own frame";
      EXPECT_EQ(Count(), ++taps);
    }
  }
  // And the lane of a white tile ends the run as a tap on it does.
  Press(kHands[0][static_cast<std::size_t>((BottomBlack() + 1) % 4)]);
  FrameAndRelease();
  EXPECT_TRUE(GameProcess::游戏结束了());
  EXPECT_FALSE(GameProcess::Instance()->游戏Win);
  EXPECT_EQ(Count(), taps);
}

// Keys of one's own: a rebound lane taps, the key it had before no longer does, a chosen key wins
// over the second hand position, and the other keys of that position stay. The bottom row names
// the lanes' keys once one was used, not before.
TEST_F(KeyRun, TheLanesOwnKeysTapAndTheOldOnesNoLonger) {
  DesktopSettings own;
  own.lanes = {"a", "s", "left", "k"};
  DesktopSettings::Set(own);
  struct Reset {
    ~Reset() { DesktopSettings::Reset(); }
  } reset;
  EXPECT_FALSE(InDump("Canvas/LaneKeys/LaneKey0"));
  const struct {
    const char* key;
    int lane;  // −1: taps nothing
  } cases[] = {{"A", 0}, {"D", -1}, {"S", 1}, {"F", -1}, {"Left", 2}, {"Down", 1}, {"Up", 2}, {"K", 3}};
  int taps = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The bottom row's black tile is in the key's lane, so a tap counts and a dead key is no miss.
    std::vector<int32_t> black = grid->blackColumnPerRow();
    black.back() = c.lane < 0 ? 0 : c.lane;
    GridControllerTestAccess::SetBlack(*grid, black);
    Press(c.key);
    FrameAndRelease();
    if (c.lane >= 0) ++taps;
    EXPECT_EQ(Count(), taps);
    EXPECT_FALSE(GameProcess::游戏结束了());
  }
  const char* names[] = {"A", "S", "Left", "K"};
  for (int lane = 0; lane < 4; ++lane) {
    const auto letter = Dumped("Canvas/LaneKeys/LaneKey" + std::to_string(lane));
    EXPECT_EQ(letter.text.value_or(""), names[lane]);
    EXPECT_EQ(letter.alpha, 1.f);
  }
}

// Held keys, doubled keys, two lanes at once and keys that tap nothing.
TEST_F(KeyRun, EveryPressTapsOnceInTheOrderItCame) {
  GridControllerTestAccess::SetBlack(*grid, {3, 3, 2, 1, 0});
  auto& input = engine::Input::Current();
  const engine::KeyCode d = engine::KeyFromName("D");
  // Held down for half a second, with the repeats a keyboard sends: one tap.
  input.QueueKey(d, true);
  Frame();
  for (int i = 0; i < 30; ++i) {
    input.QueueKey(d, true);
    Frame();
  }
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(GameProcess::游戏结束了()) << "a repeat of D tapped the white tile now under it";
  input.QueueKey(d, false);
  Frame();
  // Two lanes in one frame: F then J, each on the bottom row the one before left.
  Press("F");
  Press("J");
  FrameAndRelease();
  EXPECT_EQ(Count(), 3);
  // Pressed, released and pressed again within one frame: two presses, two taps.
  input.QueueKey(engine::KeyFromName("K"), true);
  input.QueueKey(engine::KeyFromName("K"), false);
  input.QueueKey(engine::KeyFromName("K"), true);
  Frame();
  input.QueueKey(engine::KeyFromName("K"), false);
  EXPECT_EQ(Count(), 5);
  // Keys bound to nothing here, and a code no keyboard has, change nothing.
  const std::vector<int32_t> before = grid->blackColumnPerRow();
  for (const engine::KeyCode k :
       {engine::KeyFromName("Q"), engine::KeyFromName("F13"), engine::KeyCode{0x7ffffff0}, engine::KeyCode{-5}})
    input.QueueKey(k, true);
  Frame();
  EXPECT_EQ(grid->blackColumnPerRow(), before);
  EXPECT_EQ(Count(), 5);
  EXPECT_TRUE(GameProcess::游戏进行中());
  // Two lanes in one frame where the first misses: the run ends there, and the second finds the
  // grid under the veil like a second finger would.
  Press(kHands[0][static_cast<std::size_t>((before.back() + 1) % 4)]);
  Press(kHands[0][static_cast<std::size_t>(before.back())]);
  FrameAndRelease();
  EXPECT_TRUE(GameProcess::游戏结束了());
  EXPECT_EQ(Count(), 5);
  EXPECT_EQ(grid->blackColumnPerRow(), before);
}

TEST_F(KeyRun, TheMissIsMarkedOverItsTileWhileTheCardEnters) {
  const int bottom = grid->rows - 1;
  const int white = (BottomBlack() + 2) % grid->columns;
  const engine::ui::UIDumpEntry tile = Tile(bottom, white);
  Press(kHands[1][static_cast<std::size_t>(white)]);
  FrameAndRelease();
  ASSERT_TRUE(GameProcess::游戏结束了());

  const std::string mark = "Canvas/GridMarks/MissMark";
  auto expectMarked = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto dump = engine::ui::DumpUI();
    const auto* m = engine::ui::FindInDump(dump, mark);
    ASSERT_NE(m, nullptr) << "no miss mark";
    EXPECT_NEAR(m->rect.x, tile.rect.x, 0.01f);
    EXPECT_NEAR(m->rect.y, tile.rect.y, 0.01f);
    EXPECT_NEAR(m->rect.width, tile.rect.width, 0.01f);
    EXPECT_NEAR(m->rect.height, tile.rect.height, 0.01f);
    EXPECT_EQ(m->alpha, 1.0f);
    // Drawn after the veil and the card: nothing of the settlement covers it.
    const auto after = [&](const std::string& path) {
      const auto* other = engine::ui::FindInDump(dump, path);
      return other && other < m;
    };
    EXPECT_TRUE(after("Canvas/GameSettlement/Veil"));
    EXPECT_TRUE(after("Canvas/GameSettlement/Card"));
    // The tile keeps its own colour under the mark.
    EXPECT_EQ(Tile(bottom, white).color, engine::Color(1, 1, 1, 1));
    // And the image shows red at its centre.
    const engine::Vec2 c = m->rect.center();
    const auto px = renderer->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_GT(px.r, 150);
    EXPECT_LT(px.g, 80);
    EXPECT_LT(px.b, 80);
  };
  // The frame of the miss: the card has just set out, still low and faint, already filled.
  expectMarked("at the frame of the miss");
  const auto card = Dumped("Canvas/GameSettlement/Card");
  EXPECT_LT(card.alpha, 0.5f);
  EXPECT_NE(Dumped("Canvas/GameSettlement/Card/centerStatusTitleText").text.value_or(""), "");
  for (int i = 0; i < 6; ++i) Frame();
  expectMarked("while the card enters");
  const auto entering = Dumped("Canvas/GameSettlement/Card");
  EXPECT_GT(entering.alpha, card.alpha);
  EXPECT_LT(entering.rect.y, card.rect.y);
  for (int i = 0; i < 30; ++i) Frame();
  expectMarked("once the card is in place");
  const auto placed = Dumped("Canvas/GameSettlement/Card");
  EXPECT_EQ(placed.alpha, 1.0f);
  EXPECT_NEAR(placed.rect.y, 480, 0.01f);
  // The card ends above the bottom row, so the mark is never under it.
  EXPECT_LE(placed.rect.y + placed.rect.height, tile.rect.y);
}

// Calm motion in the run: a tap flashes nothing, and the result card fades in at its own place
// rather than rising into it.
TEST_F(KeyRun, WithCalmMotionNoFlashAndTheCardDoesNotRise) {
  DesktopSettings calm;
  calm.reducedMotion = true;
  DesktopSettings::Set(calm);
  struct Reset {
    ~Reset() { DesktopSettings::Reset(); }
  } reset;
  GridControllerTestAccess::SetBlack(*grid, {0, 1, 2, 2, 1});
  Press("F");
  FrameAndRelease();
  EXPECT_EQ(Count(), 1);
  for (int col = 0; col < grid->columns; ++col)
    EXPECT_FALSE(InDump("Canvas/TapFlashes/TapFlash" + std::to_string(col)));
  Press("D");  // a white tile: the run ends and the card comes
  FrameAndRelease();
  ASSERT_TRUE(GameProcess::游戏结束了());
  const float rest = Dumped("Canvas/GameSettlement/Card").rect.y;
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_EQ(Dumped("Canvas/GameSettlement/Card").rect.y, rest);
  }
}

TEST_F(KeyRun, AFlashAnswersATapWithoutHoldingUpTheNext) {
  GridControllerTestAccess::SetBlack(*grid, {0, 1, 2, 2, 1});
  const int bottom = grid->rows - 1;
  const engine::ui::UIDumpEntry tile = Tile(bottom, 1);
  Press("F");
  FrameAndRelease();
  const auto flash = Dumped("Canvas/TapFlashes/TapFlash1");
  EXPECT_EQ(flash.rect.x, tile.rect.x);
  EXPECT_EQ(flash.rect.y, tile.rect.y);
  EXPECT_EQ(flash.rect.size(), tile.rect.size());
  EXPECT_GT(flash.alpha, 0.5f);
  EXPECT_FALSE(flash.raycast);
  // The tile's own colour shows through the flash (DrawnColumns checks pure black or white).
  const std::vector<int> drawn = DrawnColumns();
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(std::vector<int>(drawn.begin() + 1, drawn.end()), (std::vector<int>{0, 1, 2, 2}));
  // The next black tile has come down into the flashing one: tapped in the very next frame.
  Press("J");
  FrameAndRelease();
  Press("J");
  FrameAndRelease();
  EXPECT_EQ(Count(), 3);
  EXPECT_TRUE(InDump("Canvas/TapFlashes/TapFlash2"));
  // A moment later every flash is gone: nothing of them is left to draw.
  for (int i = 0; i < 15; ++i) Frame();
  for (int col = 0; col < grid->columns; ++col)
    EXPECT_FALSE(InDump("Canvas/TapFlashes/TapFlash" + std::to_string(col)));
}

// Escape is the back button's tap; R and Space are "再来一局"'s once the settlement's buttons take taps.
TEST_F(KeyRun, EscapeAndTheSettlementKeysPressTheirButtons) {
  auto clicks = [](engine::GameObject* go) {
    auto counter = std::make_shared<int>(0);
    EXPECT_NE(go, nullptr);
    if (go) go->GetComponent<engine::ui::Button>()->onClick.AddListener([counter] { ++*counter; });
    return counter;
  };
  const auto back = clicks(engine::GameObject::Find("Canvas/BackButton"));
  const auto again = clicks(ButtonOfKey(&GameKeys::againButton));
  ASSERT_EQ(ButtonOfKey(&GameKeys::againButton)->Path(), "Canvas/GameSettlement/Card/AgainButton");
  Press("Escape");
  FrameAndRelease();
  EXPECT_EQ(*back, 1);
  // R and Space do nothing in play.
  Press("R");
  FrameAndRelease();
  EXPECT_EQ(*again, 0);
  EXPECT_TRUE(GameProcess::游戏进行中());

  Press(kHands[0][static_cast<std::size_t>((BottomBlack() + 1) % 4)]);
  FrameAndRelease();
  ASSERT_TRUE(GameProcess::游戏结束了());
  Press("Space");  // rushed: the fresh panel's buttons are not armed yet
  FrameAndRelease();
  EXPECT_EQ(*again, 0);
  for (int i = 0; i < 40; ++i) Frame();
  Press("R");
  FrameAndRelease();
  EXPECT_EQ(*again, 1);
  Press("Space");
  FrameAndRelease();
  EXPECT_EQ(*again, 2);
  Press("Escape");
  FrameAndRelease();
  EXPECT_EQ(*back, 2);
}
}  // namespace
