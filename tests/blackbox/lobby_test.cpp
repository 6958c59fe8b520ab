// The lobby through the runner, from a prepared save: a start that pays, loads and plays; a
// shortage that starts nothing and costs nothing; a settings switch that outlives the process;
// the records page after a won run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kRecord = "20240101_080000.json";

struct BlackboxLobby : ::testing::Test {
  std::string dir;
  void SetUp() override { dir = testsupport::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return dir + "/data"; }

  // A player record with `energy` of 5 points and no time away to credit.
  void PrepareSave(int energy) {
    fs::create_directories(Data() + "/Save/FileData");
    testsupport::WriteFile(Data() + "/Save/FileData.json", json::array({kRecord}).dump());
    const json record = {{"FileName", kRecord},
                         {"Time", "01/01/2024 08:00:00"},
                         {"LastSaveTime", "01/01/2024 08:00:00"},
                         {"上次离线时间", ""},
                         {"PlayerName", "新存档"},
                         {"Energy", {{"体力", energy}, {"体力上限", 5}, {"体力恢复累计秒", 0}}},
                         {"金币", 0},
                         {"钻石", 0},
                         {"最佳游戏记录", json::array()}};
    testsupport::WriteFile(Data() + "/Save/FileData/" + kRecord, record.dump(2));
  }
  json Record() const { return json::parse(testsupport::ReadFile(Data() + "/Save/FileData/" + kRecord)); }
  // Runs the lobby with `script` (one event a line) and returns the log.
  std::string Play(const std::string& script, double seconds, const std::vector<std::string>& more = {}) {
    testsupport::WriteFile(dir + "/script.txt", script);
    std::vector<std::string> args = {"--headless",
                                     "--data-dir",
                                     Data(),
                                     "--scene",
                                     "MainScene",
                                     "--script",
                                     dir + "/script.txt",
                                     "--seconds",
                                     std::to_string(seconds),
                                     "--log",
                                     dir + "/log.txt"};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = testsupport::RunTiles(args);
    EXPECT_EQ(r.status, 0) << r.output;
    return testsupport::ReadFile(dir + "/log.txt");
  }
  json Dump() const { return json::parse(testsupport::ReadFile(dir + "/ui.json")); }
  static const json* Find(const json& dump, const std::string& path) {
    for (const json& e : dump)
      if (e["path"] == path) return &e;
    return nullptr;
  }
};

TEST_F(BlackboxLobby, AClickOnTheDaoCardPaysLoadsAndPlays) {
  PrepareSave(3);
  const std::string log = Play("0.5 click 540 700\n", 12, {"--autoplay", "8"});
  EXPECT_NE(log.find("I 游戏模式:道"), std::string::npos) << log;
  const json record = Record();
  EXPECT_EQ(record["Energy"]["体力"], 2);
  ASSERT_EQ(record["最佳游戏记录"].size(), 1u);
  EXPECT_EQ(record["最佳游戏记录"][0]["mode"], 0);
  EXPECT_EQ(record["最佳游戏记录"][0]["块数"], 30);
}

TEST_F(BlackboxLobby, WithoutEnergyAClickShowsTheShortageAndCostsNothing) {
  PrepareSave(0);
  const std::string log = Play("0.5 click 540 700\n0.8 click 540 1000\n", 3, {"--dump-ui", "end:" + dir + "/ui.json"});
  EXPECT_EQ(log.find("游戏模式"), std::string::npos) << log;  // no run began
  EXPECT_EQ(Record()["Energy"]["体力"], 0);
  const json dump = Dump();
  // The shortage is told on screen, in a popup over the lobby.
  const json* shortage = Find(dump, "Canvas/PopTip/Card/Title");
  ASSERT_NE(shortage, nullptr);
  EXPECT_EQ((*shortage)["text"], "体力不足");
  const json* energy = Find(dump, "Canvas/Lobby/TopBar/Energy");
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ((*energy)["text"], "0");
  const json* countdown = Find(dump, "Canvas/Lobby/TopBar/Countdown");
  ASSERT_NE(countdown, nullptr);
  const std::string shown = (*countdown)["text"];
  EXPECT_TRUE(shown.starts_with("(04:5") && shown.size() == 7) << shown;  // a few seconds into the interval
}

TEST_F(BlackboxLobby, TheMusicSwitchOutlivesARestart) {
  PrepareSave(5);
  // The settings button, then the music switch.
  std::string log = Play("0.5 click 955 115\n1.5 click 780 775\n", 2.5);
  EXPECT_NE(log.find("I 音乐静音:True"), std::string::npos) << log;
  const json settings = json::parse(testsupport::ReadFile(Data() + "/Save/SettingData.json"));
  EXPECT_EQ(settings["音乐静音"], true);

  log = Play("0.5 click 955 115\n", 1.5, {"--dump-ui", "end:" + dir + "/ui.json"});
  EXPECT_NE(log.find("I 音乐静音:True"), std::string::npos) << log;  // muted from the start
  const json dump = Dump();
  const json* knob = Find(dump, "Canvas/Plan_Setting/Card/Face/Switches/音乐/Switch/Knob");
  const json* track = Find(dump, "Canvas/Plan_Setting/Card/Face/Switches/音乐/Switch");
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(track, nullptr);
  const double knobCentre = (*knob)["rect"][0].get<double>() + (*knob)["rect"][2].get<double>() / 2;
  const double trackCentre = (*track)["rect"][0].get<double>() + (*track)["rect"][2].get<double>() / 2;
  EXPECT_GT(knobCentre, trackCentre);  // off: the knob on the positive side
  EXPECT_EQ((*Find(dump, "Canvas/Plan_Setting/Card/Face/Switches/音乐/Switch/关"))["alpha"], 1);
}

TEST_F(BlackboxLobby, TheRecordsPageShowsAWonRunAfterTheWayBack) {
  PrepareSave(5);
  // 道, the run played by the bot, the header's back button, then the records button.
  Play("0.5 click 540 700\n9 click 130 102\n13 click 540 1530\n", 14.5,
       {"--autoplay", "8", "--dump-ui", "end:" + dir + "/ui.json"});
  const json dump = Dump();
  const json* row = Find(dump, "Canvas/Plan_DU/Card/Face/Records/道记录/str3");
  ASSERT_NE(row, nullptr);
  const std::string text = (*row)["text"];
  EXPECT_TRUE(text.starts_with("30块 ") && text.ends_with("秒 0分")) << text;
  EXPECT_EQ((*Find(dump, "Canvas/Plan_DU"))["alpha"], 1);
  EXPECT_EQ((*Find(dump, "Canvas/Plan_DU/Card/Face/Records/悟记录/str3"))["text"], "尚无记录");
}

}  // namespace
