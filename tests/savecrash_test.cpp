// A process killed in the middle of saving: a child saves a changing record in a loop and is
// killed with SIGKILL at random moments. After every kill the file must load as a complete
// record, the one before the kill or a newer one, never the defaults.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "data/AtomicFile.h"
#include "data/PlayersSaveData.h"
#include "engine/core/Log.h"
#include "savetest_support.h"

using engine::LogLevel;

namespace {

struct SaveCrashTest : savetest::DataFolderTest {};

}  // namespace

TEST_F(SaveCrashTest, KilledWhileSavingLeavesACompleteRecord) {
  PlayersSaveData record = PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9});
  record.PlayerName = "crash";
  record.显示Log = false;
  ASSERT_TRUE(record.Save());
  const std::string path = PlayerPath(record.FileName);

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> delayMicros(0, 10000);
  int32_t lastSeen = 0;
  int moved = 0;        // kills after which a newer record was found
  int interrupted = 0;  // kills that caught a save half-way (its temporary file left behind)
  const auto start = std::chrono::steady_clock::now();
  for (int kill = 0; kill < 200; ++kill) {
    const int32_t base = (kill + 1) * 1000000;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each record differs in its values and in its length, so a torn file cannot pass for whole.
      for (int32_t i = 0;; ++i) {
        record.金币 = base + i;
        record.PlayerName = std::string(static_cast<std::size_t>(i % 97), 'x');
        record.Energy.体力恢复累计秒 = i;
        record.Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // A save cut short leaves its temporary file; it is cleared away so the next kill is counted afresh.
    if (savetest::RemoveTempFiles(PlayerPath(""))) ++interrupted;
    engine::ScopedLogCapture log;
    PlayersSaveData loaded;
    loaded.FileName = record.FileName;
    loaded.Load();
    ASSERT_TRUE(log->Contains(LogLevel::Info, record.FileName + " 存档加载成功,Type:[<color=#00F9FF>PlayersSaveData</color>]"))
        << "kill " << kill << " left a file that does not load";
    ASSERT_FALSE(savetest::Exists(path + ".damaged"));
    ASSERT_EQ(loaded.Time, record.Time);
    if (loaded.金币 == lastSeen) continue;  // killed before its first save completed
    ASSERT_GE(loaded.金币, base) << "kill " << kill;
    ASSERT_LT(loaded.金币, base + 1000000);
    const int32_t i = loaded.金币 - base;
    ASSERT_EQ(loaded.PlayerName, std::string(static_cast<std::size_t>(i % 97), 'x'));
    ASSERT_EQ(loaded.Energy.体力恢复累计秒, i);
    lastSeen = loaded.金币;
    ++moved;
  }
  // Most children got some saves done, so kills fell on every stage of a save.
  EXPECT_GT(moved, 80);
  EXPECT_GT(interrupted, 20);
  RecordProperty("newer", moved);
  RecordProperty("interrupted", interrupted);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}
