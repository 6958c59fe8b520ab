// Run logs through the runner: times that do not depend on the frame rate, --verify on good,
// changed and broken logs, the records page's 验 and 观看, --replay, the ghost and its switch, and
// the frame report of each run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/gameplay/RunLog.h"
#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr uint32_t kSeed = 11;
constexpr const char* kRecordName = "20240101_080000.json";

// The centre of a bottom-row tile on the design screen: the grid fills (60, 500, 960, 1340) with
// gaps of 8 between four columns and five rows.
std::pair<double, double> BottomTile(int col) { return {60 + col * 242 + 117, 500 + 4 * (261.6 + 8) + 130.8}; }

struct RunLogs : ::testing::Test {
  std::string dir;
  void SetUp() override { dir = testsupport::MakeTempDir("tiles-runlogs"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data(const std::string& name = "data") const { return dir + "/" + name; }

  struct Outcome {
    int status = -1;
    std::string output;
    std::map<std::string, json> byPath;
    std::string Text(const std::string& path) const {
      const auto it = byPath.find(path);
      return it != byPath.end() && it->second.contains("text") ? it->second["text"].get<std::string>() : "<none>";
    }
    bool Has(const std::string& path) const { return byPath.count(path) > 0; }
  };
  // One run of the runner with a dump of its last frame.
  Outcome Tiles(std::vector<std::string> args) {
    const std::string dump = dir + "/dump.json";
    fs::remove(dump);
    args.insert(args.end(), {"--headless", "--dump-ui", "end:" + dump});
    const auto r = testsupport::RunTiles(args);
    Outcome o{r.status, r.output, {}};
    if (fs::exists(dump))
      for (const json& e : json::parse(testsupport::ReadFile(dump))) o.byPath[e["path"]] = e;
    return o;
  }
  // A 30-tile 道 run started directly, with `more` (the bot or a script) doing the tapping.
  Outcome Dao(const std::string& data, const std::vector<std::string>& more, double seconds = 6) {
    std::vector<std::string> args{"--data-dir", data,        "--seed",    std::to_string(kSeed),
                                  "--scene",    "GameScene", "--mode",    "道",
                                  "--target",   "30",        "--seconds", fmt::format("{}", seconds)};
    args.insert(args.end(), more.begin(), more.end());
    return Tiles(args);
  }
  static json Read(const std::string& path) { return json::parse(testsupport::ReadFile(path), nullptr, false); }
  // The one player record of a data folder.
  static json Record(const std::string& data) {
    const json list = Read(data + "/Save/FileData.json");
    if (!list.is_array() || list.size() != 1) return {};
    return Read(data + "/Save/FileData/" + list[0].get<std::string>());
  }
  static std::string RecordPath(const std::string& data) {
    const json list = Read(data + "/Save/FileData.json");
    return data + "/Save/FileData/" + list[0].get<std::string>();
  }
  static RunLog Best(const std::string& data, const char* name = "best-dao.json") {
    const RunLogParse p = ReadRunLog(data + "/Replays/" + name);
    EXPECT_TRUE(p.log) << p.error;
    return p.log.value_or(RunLog{});
  }
  // A snapshot with the player record's time stamps blanked: an exit save always writes them.
  static std::map<std::string, std::string> WithoutStamps(std::map<std::string, std::string> files) {
    for (auto& [name, bytes] : files) {
      if (!name.starts_with("Save/FileData/") || bytes == "<folder>") continue;
      json r = json::parse(bytes, nullptr, false);
      for (const char* stamp : {"LastSaveTime", "上次离线时间"})
        if (r.is_object()) r[stamp] = "";
      bytes = r.dump();
    }
    return files;
  }
  testsupport::RunResult Verify(const std::string& path) { return testsupport::RunTiles({"--verify", path}); }
  // Every file under a folder with its bytes: what "nothing else touched" is measured by.
  static std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      const std::string rel = fs::relative(e.path(), folder).string();
      if (e.is_symlink()) files[rel] = "-> " + fs::read_symlink(e.path()).string();
      else if (e.is_regular_file()) files[rel] = testsupport::ReadFile(e.path().string());
      else files[rel] = "<folder>";
    }
    return files;
  }
};

// A script that taps the 30 black tiles of the seed's grid at times that fall between frames at
// every rate: 0.5 s and every 0.1371 s after it.
std::string ScriptedTaps() {
  TileDeal deal(kSeed);
  std::string script;
  for (int i = 0; i < 30; ++i) {
    const auto [x, y] = BottomTile(deal.bottom());
    script += fmt::format("{:.4f} click {} {}\n", 0.5 + 0.1371 * i, x, y);
    deal.Advance();
  }
  return script;
}

}  // namespace

TEST_F(RunLogs, TheSameTapsGiveTheSameTimeAtThirtySixtyAndTwoHundredFortyFrames) {
  testsupport::WriteFile(dir + "/taps.txt", ScriptedTaps());
  const std::vector<std::pair<std::string, std::vector<std::string>>> players = {
      {"the bot at 7 a second", {"--autoplay", "7"}},
      {"a script between frames", {"--script", dir + "/taps.txt"}},
  };
  for (const auto& [who, how] : players) {
    std::vector<int64_t> times;
    for (const char* dt : {"0.0333333333333", "0.0166666666667", "0.0041666666667"}) {
      const std::string data = Data(fmt::format("{}-{}", who.size(), dt));
      std::vector<std::string> args = how;
      args.insert(args.end(), {"--dt", dt});
      const Outcome run = Dao(data, args);
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.Text("Canvas/HUD/topRightScoreText"), "30/30") << who << " at dt " << dt;
      const json record = Record(data);
      ASSERT_EQ(record["最佳游戏记录"].size(), 1u) << who << " at dt " << dt;
      const int64_t recorded = ToRunMs(record["最佳游戏记录"][0]["时间"].get<double>());
      const RunLog best = Best(data);
      EXPECT_EQ(best.result.ms, recorded) << who << " at dt " << dt;
      times.push_back(recorded);
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], times[1]) << who;
    EXPECT_EQ(times[1], times[2]) << who;
    // The bot's 30th tap is due 29/7 s after its first, on the run's first quarter second; the
    // script's is its own last time.
    EXPECT_EQ(times[0], who.starts_with("the bot") ? ToRunMs(0.25 + 29.0 / 7) : ToRunMs(0.5 + 0.1371 * 29)) << who;
  }
}

TEST_F(RunLogs, ABotRunsLogVerifiesAndOneChangedColumnIsNamed) {
  const Outcome run = Dao(Data(), {"--autoplay", "7", "--log", dir + "/log.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  const double time = Record(Data())["最佳游戏记录"][0]["时间"].get<double>();
  const std::string best = Data() + "/Replays/best-dao.json";
  auto v = Verify(best);
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.output, fmt::format("verified: 道 30 tiles in {:.3f} s\n", time));
  // The run's own log line of its frames.
  const std::string log = testsupport::ReadFile(dir + "/log.txt");
  EXPECT_NE(log.find("I 本局帧时：中位 16.7 ms，99% 16.7 ms，长于 1.5 个刷新间隔（25.0 ms）的 0 帧，共 "),
            std::string::npos)
      << log;

  // Tap 17 moved one column over: it is named, and the black tile's column with it.
  RunLog changed = Best(Data());
  TileDeal deal(changed.seed);
  for (int i = 0; i < 16; ++i) deal.Advance();
  changed.taps[16].col = (deal.bottom() + 1) % kRunColumns;
  testsupport::WriteFile(dir + "/changed.json", RunLogText(changed));
  v = Verify(dir + "/changed.json");
  EXPECT_EQ(v.status, 1);
  EXPECT_EQ(v.output, fmt::format("does not verify: tap 17 at {} s is in column {}, the black tile is in column {}\n",
                                  fmt::format("{:.3f}", static_cast<double>(changed.taps[16].ms) / 1000.0),
                                  changed.taps[16].col, deal.bottom()));
}

TEST_F(RunLogs, VerifyRefusesWhatIsNotARunLogInOneLineAndTouchesNothing) {
  const Outcome run = Dao(Data(), {"--autoplay", "7"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string good = testsupport::ReadFile(Data() + "/Replays/best-dao.json");
  const std::string bad = dir + "/bad";
  fs::create_directories(bad + "/folder.json");
  const auto edit = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"damaged.json", good.substr(0, good.size() / 2)},
      {"empty.json", ""},
      {"huge.json", std::string(kMaxRunLogBytes + 10, ' ')},
      {"order.json", edit("\"t\": 0.393", "\"t\": 0.1")},
      {"negative.json", edit("\"t\": 0.25", "\"t\": -0.25")},
      {"nan.json", edit("\"t\": 0.25", "\"t\": NaN")},
      {"column.json", edit("\"col\": 3", "\"col\": 7")},
      {"mode.json", edit("\"道\"", "\"禅\"")},
      {"version.json", edit("\"version\": 1", "\"version\": 3")},
      {"seed.json", edit("\"seed\": 11", "\"seed\": 4294967296")},
  };
  for (const auto& [name, bytes] : files) testsupport::WriteFile(bad + "/" + name, bytes);
  ASSERT_EQ(::symlink((Data() + "/Replays/best-dao.json").c_str(), (bad + "/link.json").c_str()), 0);
  const auto before = Snapshot(dir);
  std::vector<std::string> paths = {bad + "/folder.json", bad + "/link.json", bad + "/missing.json", "/dev/null"};
  for (const auto& [name, bytes] : files) paths.push_back(bad + "/" + name);
  for (const std::string& path : paths) {
    const auto v = Verify(path);
    EXPECT_EQ(v.status, 2) << path << ": " << v.output;
    EXPECT_TRUE(v.output.starts_with("not a run log: ")) << v.output;
    EXPECT_EQ(std::count(v.output.begin(), v.output.end(), '\n'), 1) << v.output;
  }
  EXPECT_EQ(Snapshot(dir), before);
}

TEST_F(RunLogs, TheRecordsPageMarksAKeptRunVerifiedAndAHandEditedOneNot) {
  ASSERT_EQ(Dao(Data(), {"--autoplay", "7"}).status, 0);
  // An endless record from before logs were kept: no log behind it.
  const std::string path = RecordPath(Data());
  json record = Read(path);
  record["最佳游戏记录"].push_back({{"mode", 1}, {"块数", 12}, {"时间", 3.5}, {"分数", 0}});
  testsupport::WriteFile(path, record.dump(2));
  testsupport::WriteFile(dir + "/records.txt", "0.5 click 540 1530\n");
  const auto page = [&] {
    return Tiles({"--data-dir", Data(), "--scene", "MainScene", "--script", dir + "/records.txt", "--seconds", "1.5"});
  };
  const std::string rows = "Canvas/Plan_DU/Card/Face/Records/";
  Outcome shown = page();
  ASSERT_EQ(shown.status, 0) << shown.output;
  EXPECT_EQ(shown.Text(rows + "道记录/Verified"), "验");
  EXPECT_TRUE(shown.Has(rows + "道记录/Watch"));
  EXPECT_EQ(shown.Text(rows + "空记录/Verified"), "未验");
  EXPECT_FALSE(shown.Has(rows + "空记录/Watch"));
  EXPECT_FALSE(shown.Has(rows + "悟记录/Verified"));  // no record, no mark

  // A best time made better by hand no longer matches its run.
  record = Read(path);
  record["最佳游戏记录"][0]["时间"] = record["最佳游戏记录"][0]["时间"].get<double>() - 0.5;
  testsupport::WriteFile(path, record.dump(2));
  shown = page();
  EXPECT_EQ(shown.Text(rows + "道记录/Verified"), "未验");
  EXPECT_TRUE(shown.Has(rows + "道记录/Watch"));  // the run is still there to watch
}

TEST_F(RunLogs, AReplayShowsTheRunAsItWasAndCostsAndKeepsNothing) {
  const Outcome original = Dao(Data(), {"--autoplay", "7"});
  ASSERT_EQ(original.status, 0) << original.output;
  const auto before = Snapshot(Data());
  const std::string best = Data() + "/Replays/best-dao.json";
  // Another data folder, even a fresh one, plays it the same.
  for (const std::string& data : {Data(), Data("other")}) {
    const Outcome replay = Tiles({"--data-dir", data, "--replay", best, "--seconds", "6", "--dt", "0.05"});
    ASSERT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(replay.Text("Canvas/Replay/ReplayMark/Text"), "回放");
    for (const char* hud : {"topRightScoreText", "topRightTimeText", "topRightCpsText"})
      EXPECT_EQ(replay.Text(std::string("Canvas/HUD/") + hud), original.Text(std::string("Canvas/HUD/") + hud)) << hud;
    EXPECT_FALSE(replay.Has("Canvas/GameSettlement/Card/AgainButton"));
  }
  // The records, the energy and the logs are as they were, the exit save's time stamps aside.
  EXPECT_EQ(WithoutStamps(Snapshot(Data())), WithoutStamps(before));
  EXPECT_FALSE(fs::exists(Data("other") + "/Replays"));

  // From the records page: 观看 plays the run, and no energy is paid.
  const json energy = Record(Data())["Energy"]["体力"];
  testsupport::WriteFile(dir + "/watch.txt", "0.5 click 540 1530\n1.5 click 815 830\n");
  const Outcome watched = Tiles(
      {"--data-dir", Data(), "--scene", "MainScene", "--script", dir + "/watch.txt", "--seconds", "10"});
  ASSERT_EQ(watched.status, 0) << watched.output;
  EXPECT_EQ(watched.Text("Canvas/Replay/ReplayMark/Text"), "回放");
  EXPECT_EQ(watched.Text("Canvas/HUD/topRightScoreText"), "30/30");
  EXPECT_EQ(Record(Data())["Energy"]["体力"], energy);
  EXPECT_EQ(WithoutStamps(Snapshot(Data())), WithoutStamps(before));

  // Escape while paused leaves for the lobby: the way out runs at the game's own pace.
  testsupport::WriteFile(dir + "/leave.txt", "1 key space\n2 key escape\n");
  const Outcome left = Tiles(
      {"--data-dir", Data(), "--replay", best, "--script", dir + "/leave.txt", "--seconds", "8"});
  ASSERT_EQ(left.status, 0) << left.output;
  EXPECT_TRUE(left.Has("Canvas/Lobby/TopBar/Energy"));
  EXPECT_FALSE(left.Has("Canvas/Replay"));

  // A file that is not a run log ends --replay at once.
  testsupport::WriteFile(dir + "/broken.json", "{\"version\": 1");
  const auto broken = testsupport::RunTiles({"--headless", "--data-dir", Data(), "--replay", dir + "/broken.json"});
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.output.find("--replay: not a run log"), std::string::npos) << broken.output;
}

TEST_F(RunLogs, TheGhostFollowsTheBestRunAndItsSwitchTurnsItOff) {
  ASSERT_EQ(Dao(Data(), {"--autoplay", "7"}).status, 0);
  const RunLog best = Best(Data());
  // A slower run: at 2.0 s (a frame of its own at this frame time) the ghost shows the best run's
  // tiles before 2.0 s.
  const std::string dump = dir + "/at2.json";
  const auto r = testsupport::RunTiles({"--headless", "--data-dir", Data(), "--seed", "3", "--scene", "GameScene",
                                        "--mode", "道", "--target", "30", "--autoplay", "4", "--dt", "0.25",
                                        "--seconds", "2.5", "--dump-ui", "2:" + dump});
  ASSERT_EQ(r.status, 0) << r.output;
  int before2 = 0;
  for (const RunTap& t : best.taps) before2 += t.ms < 2000;
  std::string ghost = "<none>";
  for (const json& e : Read(dump))
    if (e["path"] == "Canvas/HUD/GhostMark/Ghost") ghost = e["text"];
  EXPECT_EQ(ghost, std::to_string(before2));
  EXPECT_GT(before2, 5);

  // 对影 off on the settings page: kept in desktop.json, and the next run has no ghost.
  testsupport::WriteFile(dir + "/switch.txt", "0.5 click 955 115\n1.5 click 780 1705\n");
  ASSERT_EQ(
      Tiles({"--data-dir", Data(), "--scene", "MainScene", "--script", dir + "/switch.txt", "--seconds", "2.5"}).status,
      0);
  const json desktop = Read(Data() + "/desktop.json");
  EXPECT_EQ(desktop["ghost"], false) << desktop.dump();
  const Outcome off = Dao(Data(), {"--autoplay", "4"}, 2);
  EXPECT_FALSE(off.Has("Canvas/HUD/GhostMark/Ghost"));
}
