// The lobby's widgets through the runner, from a prepared save: the coins and diamonds with their
// separators, counts a hand-edited save may hold, and the energy stars after a paid run.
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

struct BlackboxWidgets : ::testing::Test {
  std::string dir;
  void SetUp() override { dir = testsupport::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return dir + "/data"; }

  // A player record as a hand might leave it: `coins` is written as it stands, any number.
  void PrepareSave(int energy, const std::string& coins, const std::string& diamonds) {
    fs::create_directories(Data() + "/Save/FileData");
    testsupport::WriteFile(Data() + "/Save/FileData.json", json::array({kRecord}).dump());
    testsupport::WriteFile(Data() + "/Save/FileData/" + kRecord,
                           "{\"FileName\": \"" + std::string(kRecord) +
                               "\", \"Time\": \"01/01/2024 08:00:00\", \"LastSaveTime\": \"01/01/2024 08:00:00\", "
                               "\"上次离线时间\": \"\", \"PlayerName\": \"新存档\", \"Energy\": {\"体力\": " +
                               std::to_string(energy) + ", \"体力上限\": 5, \"体力恢复累计秒\": 0}, \"金币\": " +
                               coins + ", \"钻石\": " + diamonds + ", \"最佳游戏记录\": []}");
  }
  // Runs the lobby for `seconds` and returns the log; the UI at the end is in ui.json.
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
                                     dir + "/log.txt",
                                     "--dump-ui",
                                     "end:" + dir + "/ui.json"};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = testsupport::RunTiles(args);
    EXPECT_EQ(r.status, 0) << r.output;
    return testsupport::ReadFile(dir + "/log.txt");
  }
  json Dump() const { return json::parse(testsupport::ReadFile(dir + "/ui.json")); }
  std::string Text(const std::string& path) const {
    for (const json& e : Dump())
      if (e["path"] == path && e.contains("text")) return e["text"];
    ADD_FAILURE() << "no text at " << path;
    return {};
  }
  // Stars whose lit layer is fully shown, and all stars.
  std::pair<int, int> Stars() const {
    int lit = 0, all = 0;
    for (const json& e : Dump())
      if (e["path"] == "Canvas/Lobby/TopBar/Stars/Star/Lit") {
        ++all;
        if (e["alpha"] == 1) ++lit;
      }
    return {lit, all};
  }
};

TEST_F(BlackboxWidgets, TheBarShowsTheSavesCoinsAndDiamondsWithSeparators) {
  PrepareSave(3, "1234567", "89012");
  Play("", 1.5);
  EXPECT_EQ(Text("Canvas/Lobby/Currency/Gold/Value"), "1,234,567");
  EXPECT_EQ(Text("Canvas/Lobby/Currency/Diamond/Value"), "89,012");
  EXPECT_EQ(Stars(), std::make_pair(3, 5));
}

TEST_F(BlackboxWidgets, CountsBelowZeroShowZeroAndOneBeyond32BitsResetsTheRecordSayingSo) {
  PrepareSave(3, "-5", "-2147483648");
  Play("", 1.5);
  EXPECT_EQ(Text("Canvas/Lobby/Currency/Gold/Value"), "0");
  EXPECT_EQ(Text("Canvas/Lobby/Currency/Diamond/Value"), "0");

  PrepareSave(3, "5000000000", "7");
  const std::string log = Play("", 1.5);
  EXPECT_NE(log.find("E " + std::string(kRecord) + " 加载存档时出错: member \"金币\": the number does not fit"),
            std::string::npos)
      << log;
  EXPECT_TRUE(fs::exists(Data() + "/Save/FileData/" + kRecord + ".damaged"));  // the hand's file is kept aside
  EXPECT_EQ(Text("Canvas/Lobby/Currency/Gold/Value"), "0");
  EXPECT_EQ(Stars(), std::make_pair(5, 5));  // a fresh record
}

TEST_F(BlackboxWidgets, APaidRunDarkensOneStarAndARewardLightsThemAgain) {
  PrepareSave(5, "0", "0");
  // 道, the run played by the bot, the header's back button; then the top-up, its popup's
  // confirmation and the rewarded video the stand-in grants.
  Play("0.5 click 540 700\n9 click 130 102\n14.5 click 700 115\n15.5 click 401 1145\n", 26,
       {"--autoplay", "8", "--ads", "reward", "--dump-ui", "14:" + dir + "/back.json"});
  const json back = json::parse(testsupport::ReadFile(dir + "/back.json"));
  int lit = 0;
  for (const json& e : back)
    if (e["path"] == "Canvas/Lobby/TopBar/Stars/Star/Lit" && e["alpha"] == 1) ++lit;
  EXPECT_EQ(lit, 4);
  EXPECT_EQ(Text("Canvas/Lobby/TopBar/Energy"), "5");
  EXPECT_EQ(Stars(), std::make_pair(5, 5));
}

// The widgets no screen uses, on the toolkit's last tab: the tab, level 7, a roll, the next item
// look and one level-up, each pressed once.
TEST_F(BlackboxWidgets, TheToolkitCarriesTheWidgetsNoScreenUses) {
  testsupport::WriteFile(dir + "/script.txt",
                         "1.0 click 964 1398\n2.0 click 174 1660\n2.3 click 680 1670\n2.6 click 950 1670\n"
                         "2.9 click 680 1775\n");
  const auto r = testsupport::RunTiles({"--headless", "--data-dir", Data(), "--scene", "ToolkitScene", "--script",
                                        dir + "/script.txt", "--seconds", "4", "--log", dir + "/log.txt", "--dump-ui",
                                        "end:" + dir + "/ui.json"});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string log = testsupport::ReadFile(dir + "/log.txt");
  // Level 7 says which it was; outside the lobby there is no paid start to make.
  EXPECT_NE(log.find("I 6\nW 没有大厅，无法开始关卡 7"), std::string::npos) << log;
  const std::string page = "ToolkitCanvas/Pages/小件_ScrollView/";
  std::vector<std::string> levels;
  bool spawned = false;
  std::string quality;
  for (const json& e : Dump()) {
    if (e["path"] == page + "Levels/Level/Text") levels.push_back(e["text"]);
    if (e["path"] == page + "LevelUps/LevelUp") spawned = true;
    if (e["path"] == page + "Prop" && e.contains("sprite")) quality = e["sprite"];
  }
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(levels.front(), "1");
  EXPECT_EQ(levels.back(), "20");
  EXPECT_NE(Text(page + "Number"), "0");  // rolled somewhere, with its separators if it is large
  EXPECT_EQ(quality, "frame-fine");
  EXPECT_TRUE(spawned);
}

}  // namespace
