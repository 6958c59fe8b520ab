// Whole runs of the runner that start in the lobby, as a player starts them.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunTiles.h"

namespace fs = std::filesystem;

TEST(BlackboxRecords, LobbyButtonClickStartsARun) {
  // The lobby's 道 button sits at (540, 700) on the design screen; the lobby takes taps once the
  // splash (9.2 s) and the loading panel (2 s and more) are through; the run starts when the next
  // panel closes, 2 s and more after the click.
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/click.txt", "12 click 540 700\n");
  const auto r = testsupport::RunTiles({"--headless", "--data-dir", dir + "/data", "--script", dir + "/click.txt",
                                        "--dt", "0.05", "--seconds", "14.6", "--log", dir + "/log.txt"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(testsupport::ReadFile(dir + "/log.txt").find("I 游戏模式:道"), std::string::npos);
  fs::remove_all(dir);
}
