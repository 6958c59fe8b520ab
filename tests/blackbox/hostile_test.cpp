// The runner against a data folder a hostile player prepared: a record with an energy maximum of
// a million, folders that are links leading out of the data folder, a damaged settings file, a
// deployment file of a gigabyte. Every start reaches the lobby, writes nothing outside the data
// folder, and every error is one clean line.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kRecord = "20240101_080000.json";

struct BlackboxHostile : ::testing::Test {
  std::string dir;
  void SetUp() override { dir = testsupport::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return dir + "/data"; }

  void PrepareSave(int energy, int max) {
    fs::create_directories(Data() + "/Save/FileData");
    testsupport::WriteFile(Data() + "/Save/FileData.json", json::array({kRecord}).dump());
    const json record = {{"FileName", kRecord},
                         {"上次离线时间", ""},
                         {"Energy", {{"体力", energy}, {"体力上限", max}, {"体力恢复累计秒", 0}}}};
    testsupport::WriteFile(Data() + "/Save/FileData/" + kRecord, record.dump(2));
  }

  // Every warning and error line of a run's output is short and holds no control byte.
  static void ExpectCleanLines(const std::string& output) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("W ", 0) != 0 && line.rfind("E ", 0) != 0 && line.rfind("tiles: ", 0) != 0) continue;
      EXPECT_LE(line.size(), 300u) << line.substr(0, 120);
      EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return c >= 0 && c < 0x20; })) << line;
    }
  }
  static int Errors(const std::string& output) {
    int n = output.rfind("E ", 0) == 0 ? 1 : 0;
    for (auto at = output.find("\nE "); at != std::string::npos; at = output.find("\nE ", at + 1)) ++n;
    return n;
  }
};

}  // namespace

// A record with a maximum of a million: the lobby comes up with its five stars and the number,
// the energy keeps the record's values through the exit save, and a stop signal in the lobby ends
// the run with that save.
TEST_F(BlackboxHostile, AMillionEnergyMaximumReachesTheLobbyAndStopsOnASignal) {
  PrepareSave(999999, 1000000);
  const auto r = testsupport::RunTilesAndSignal(
      {"--headless", "--data-dir", Data(), "--scene", "MainScene", "--dump-ui", "end:" + dir + "/end.json"}, SIGTERM,
      "I 1000000\n");
  ASSERT_EQ(r.status, 0) << r.output;
  ExpectCleanLines(r.output);
  int stars = 0;
  std::string energy;
  for (const auto& e : json::parse(testsupport::ReadFile(dir + "/end.json"), nullptr, false)) {
    const std::string path = e.value("path", "");
    const std::size_t row = path.find("TopBar/Stars/");
    if (row != std::string::npos && path.find('/', row + 13) == std::string::npos) ++stars;  // a star, not its parts
    if (path.ends_with("TopBar/Energy")) energy = e.value("text", "");
  }
  EXPECT_EQ(stars, 5);
  EXPECT_EQ(energy, "999999");
  const json saved = json::parse(testsupport::ReadFile(Data() + "/Save/FileData/" + kRecord), nullptr, false);
  EXPECT_EQ(saved["Energy"]["体力上限"], 1000000) << saved.dump();
  EXPECT_EQ(saved["Energy"]["体力"], 999999);
}

// Links standing as the save folder or the player records' folder, leading out: the folder they
// lead to stays as it was (an empty one empty, a record there untouched), and the run says so in
// one error line.
TEST_F(BlackboxHostile, SaveFoldersLinkedOutOfTheDataFolderAreLeftAlone) {
  for (const std::string link : {"Save", "Save/FileData"}) {
    SCOPED_TRACE(link);
    fs::remove_all(Data());
    fs::remove_all(dir + "/outside");
    fs::create_directories(dir + "/outside");
    if (link == "Save/FileData") testsupport::WriteFile(dir + "/outside/" + std::string(kRecord), R"({"金币": 9})");
    fs::create_directories(fs::path(Data() + "/" + link).parent_path());
    fs::create_symlink(dir + "/outside", Data() + "/" + link);
    const auto r = testsupport::RunTiles({"--headless", "--data-dir", Data(), "--seconds", "12"});
    ASSERT_EQ(r.status, 0) << r.output;
    ExpectCleanLines(r.output);
    EXPECT_EQ(Errors(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("E 数据文件夹中的 " + link + " 是通向数据文件夹之外的链接"), std::string::npos) << r.output;
    std::vector<std::string> outside;
    for (const auto& e : fs::recursive_directory_iterator(dir + "/outside"))
      outside.push_back(e.path().filename().string() + "=" + testsupport::ReadFile(e.path().string()));
    if (link == "Save") EXPECT_TRUE(outside.empty());
    else EXPECT_EQ(outside, std::vector<std::string>{std::string(kRecord) + R"(={"金币": 9})"});
  }
}

// A damaged settings file is sound again after a short run, its bytes kept beside it; a deployment
// file of a gigabyte is not read. Neither costs more than a warning line.
TEST_F(BlackboxHostile, ADamagedSettingsFileIsSoundAfterAShortRunAndAHugeDeploymentFileIsNotRead) {
  fs::create_directories(Data() + "/Save");
  testsupport::WriteFile(Data() + "/Save/SettingData.json", "{\"MainVolume\": \x1b[31m");
  testsupport::WriteFile(Data() + "/AdSettings.json", R"({"appId": "1", "rewardSlotCode": "2"})");
  fs::resize_file(Data() + "/AdSettings.json", std::uintmax_t{1} << 30);  // sparse: nothing is really written
  const auto r = testsupport::RunTiles({"--headless", "--data-dir", Data(), "--seconds", "5"});
  ASSERT_EQ(r.status, 0) << r.output;
  ExpectCleanLines(r.output);
  const json settings = json::parse(testsupport::ReadFile(Data() + "/Save/SettingData.json"), nullptr, false);
  EXPECT_EQ(settings.value("MainVolume", 0), 100) << testsupport::ReadFile(Data() + "/Save/SettingData.json");
  EXPECT_EQ(testsupport::ReadFile(Data() + "/Save/SettingData.json.damaged"), "{\"MainVolume\": \x1b[31m");
  EXPECT_NE(r.output.find("W 广告设置：部署设置文件 " + Data() + "/AdSettings.json 无法读取"), std::string::npos)
      << r.output;

  const auto again = testsupport::RunTiles({"--headless", "--data-dir", Data(), "--frames", "5"});
  EXPECT_EQ(again.output.find("SettingData.json 加载存档时出错"), std::string::npos) << again.output;
}
