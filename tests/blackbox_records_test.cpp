// The player's record through whole runs of the runner: what a won run leaves on disk.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// With exceptions switched off, bad or empty text gives a discarded value, which fails the
// caller's array check and doesn't throw.
json ReadJson(const std::string& path) { return json::parse(testsupport::ReadFile(path), nullptr, false); }

// The only player record the archive list names, parsed.
json TheRecord(const std::string& dataDir) {
  // The list is an array of file names, each naming a record in the folder beside it.
  const json list = ReadJson(dataDir + "/Save/FileData.json");
  EXPECT_TRUE(list.is_array() && list.size() == 1) << list.dump();
  // EXPECT doesn't end the function, so the condition is tested again before list[0] is read. The
  // empty result then fails the caller's own checks.
  if (!list.is_array() || list.size() != 1) return {};
  return ReadJson(dataDir + "/Save/FileData/" + list[0].get<std::string>());
}

}  // namespace

TEST(BlackboxRecords, WonRunIsKeptAndASlowerOneLeavesTheTime) {
  const std::string dir = testsupport::MakeTempDir();
  // Thirty taps at 8 a second take about 3.75 s, so the run is won well within its 8 s.
  const auto fast = testsupport::RunTiles({"--headless", "--data-dir", dir, "--scene", "GameScene", "--mode", "道",
                                           "--target", "30", "--autoplay", "8", "--seconds", "8"});
  ASSERT_EQ(fast.status, 0) << fast.output;
  const json first = TheRecord(dir);
  ASSERT_TRUE(first.contains("最佳游戏记录")) << first.dump();
  ASSERT_EQ(first["最佳游戏记录"].size(), 1u);
  const json best = first["最佳游戏记录"][0];
  EXPECT_EQ(best["mode"], 0);
  EXPECT_EQ(best["块数"], 30);
  EXPECT_EQ(best["分数"], 0);
  const double time = best["时间"].get<double>();
  EXPECT_GT(time, 3.0);  // 30 taps at 8 a second
  EXPECT_LT(time, 4.5);

  // At 5 taps a second the same target takes about 6 s: slower, but still won before the 8 s are
  // up.
  const auto slow = testsupport::RunTiles({"--headless", "--data-dir", dir, "--scene", "GameScene", "--mode", "道",
                                           "--target", "30", "--autoplay", "5", "--seconds", "8"});
  ASSERT_EQ(slow.status, 0) << slow.output;
  const json second = TheRecord(dir);
  ASSERT_EQ(second["最佳游戏记录"].size(), 1u);
  // Exact equality is right here, since the stored time must be left as it was.
  EXPECT_EQ(second["最佳游戏记录"][0]["时间"].get<double>(), time);
  EXPECT_EQ(second["FileName"], first["FileName"]);
  fs::remove_all(dir);
}

TEST(BlackboxRecords, LobbyButtonClickStartsARun) {
  // The lobby's 道 button sits at (540, 700) on the design screen; the title hands over at 2.5 s.
  const std::string dir = testsupport::MakeTempDir();
  // The click comes a second after the title has handed over, and the run goes on for another 1.5
  // s so that the mode line can reach the log.
  testsupport::WriteFile(dir + "/click.txt", "3.5 click 540 700\n");
  const auto r = testsupport::RunTiles({"--headless", "--data-dir", dir + "/data", "--script", dir + "/click.txt",
                                        "--seconds", "5", "--log", dir + "/log.txt"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(testsupport::ReadFile(dir + "/log.txt").find("I 游戏模式:道"), std::string::npos);
  fs::remove_all(dir);
}
