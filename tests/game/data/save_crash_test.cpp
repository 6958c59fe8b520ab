// A process killed in the middle of saving: a child saves a changing record in a loop, reporting
// each save that returned, and is killed with SIGKILL at a random moment. After every kill the file
// must load as a complete record of that child, no older than the last save it reported and at most
// the one save it had under way: never torn, never the defaults, never a reported save lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "game/data/PlayersSaveData.h"
#include "support/SaveTestSupport.h"

using engine::LogLevel;

namespace {

struct SaveCrashTest : savetest::DataFolderTest {};

}  // namespace

TEST_F(SaveCrashTest, KilledWhileSavingLeavesTheLastReportedRecordOrTheNext) {
  PlayersSaveData record = PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9});
  record.PlayerName = "crash";
  record.显示Log = false;
  ASSERT_TRUE(record.Save());
  const std::string path = PlayerPath(record.FileName);

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> delayMicros(0, 10000);
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int32_t base = (kill + 1) * 1000000;
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      // Each record differs in its values and in its length, so a torn file cannot pass for whole.
      for (int32_t i = 0;; ++i) {
        record.金币 = base + i;
        record.PlayerName = std::string(static_cast<std::size_t>(i % 97), 'x');
        record.Energy.体力恢复累计秒 = i;
        if (!record.Save()) _exit(3);
        if (write(reports[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    close(reports[1]);
    // The kill comes after the child's first save returned, somewhere in a later one.
    int32_t reported = -1;
    const bool saved = read(reports[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported);
    if (saved) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(saved && WIFSIGNALED(status)) << "the child stopped saving by itself";
    for (int32_t i; read(reports[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) reported = i;
    close(reports[0]);

    // A save cut short leaves its temporary file; clear them so they do not pile up over the kills.
    savetest::RemoveTempFiles(PlayerPath(""));
    engine::ScopedLogCapture log;
    PlayersSaveData loaded;
    loaded.FileName = record.FileName;
    loaded.Load();
    ASSERT_TRUE(
        log->Contains(LogLevel::Info, record.FileName + " 存档加载成功,Type:[<color=#00F9FF>PlayersSaveData</color>]"))
        << "the kill left a file that does not load";
    ASSERT_FALSE(savetest::Exists(path + ".damaged"));
    ASSERT_EQ(loaded.Time, record.Time);
    const int32_t i = loaded.金币 - base;
    ASSERT_GE(i, reported) << "a save that had returned was lost";
    ASSERT_LE(i, reported + 1) << "the record is not one this child wrote";
    ASSERT_EQ(loaded.PlayerName, std::string(static_cast<std::size_t>(i % 97), 'x'));
    ASSERT_EQ(loaded.Energy.体力恢复累计秒, i);
  }
}
