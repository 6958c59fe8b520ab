// The player's record (identity, best records, notices) and the settings record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/PlayersSaveData.h"
#include "game/data/SaveClock.h"
#include "game/data/SettingData.h"
#include "support/SaveTestSupport.h"

using engine::LogLevel;
using savetest::Exists;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

// Exercises the player and settings records in memory and through the files they write, in a data
// folder supplied by the base fixture. Some changes only mark a record as needing a save while
// others write at once, so tests look at the mark and at the disk separately. A scoped clock fixes
// the time where a stamp depends on it, and handlers placed in the shared routes catch what would
// go to the player's screen. The date type behind the stamps is tested on its own at the end.
struct PlayerDataTest : savetest::DataFolderTest {
  engine::ScopedLogCapture log;
};

}  // namespace

TEST_F(PlayerDataTest, NewRecordTakesItsTimesFromTheGivenMoment) {
  const PlayersSaveData p = PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9}, DateTime{2024, 3, 7, 10, 5, 9});
  EXPECT_EQ(p.FileName, "20240307_180509.json");
  EXPECT_EQ(p.Time, "03/07/2024 18:05:09");
  EXPECT_EQ(p.LastSaveTime, "03/07/2024 18:05:09");
  EXPECT_EQ(p.上次离线时间, "03/07/2024 10:05:09");  // UTC, as the offline rule reads it
  EXPECT_EQ(p.PlayerName, "新存档");
  EXPECT_EQ(p.Energy, Players_Energy{});
  EXPECT_EQ(p.金币, 0);
  EXPECT_TRUE(p.最佳游戏记录.empty());
  EXPECT_FALSE(p.需要存档);

  // Without an explicit UTC time the clock's is used.
  ScopedSaveClock clock({2030, 1, 2, 3, 4, 5});
  EXPECT_EQ(PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9}).上次离线时间, "01/02/2030 03:04:05");
}

TEST_F(PlayerDataTest, FreshRecordDefaults) {
  const PlayersSaveData p;
  EXPECT_TRUE(p.显示Log);
  EXPECT_TRUE(p.FileName.empty() && p.Time.empty() && p.上次离线时间.empty() && p.PlayerName.empty());
  EXPECT_EQ(p.体力(), 5);
  EXPECT_EQ(p.体力上限(), 5);
  EXPECT_EQ(p.文件所处文件夹(), SavePath("FileData"));
}

// Each step applies one result to the list left by the steps before it.
TEST_F(PlayerDataTest, BestRecordRulesPerMode) {
  struct Step {
    游戏mode mode;
    int32_t 块数;
    float 时间;
    GameRecord expected;
  };
  // For 道, 60 blocks in 10.0 beat the 11.0 on record, so the time becomes 10.0 but the count stays
  // 40. For 空, 29 blocks in 5.0 lose to 31, since count is compared before time. For 悟, 26 in 12.0
  // raise the count and leave the first time of 10.0.
  const std::vector<std::pair<const char*, std::vector<Step>>> runs = {
      {"道 keeps the fastest time and the first count",
       {{游戏mode::道, 40, 12.5f, {游戏mode::道, 40, 12.5f, 0}},
        {游戏mode::道, 40, 11.0f, {游戏mode::道, 40, 11.0f, 0}},
        {游戏mode::道, 40, 13.0f, {游戏mode::道, 40, 11.0f, 0}},
        {游戏mode::道, 60, 10.0f, {游戏mode::道, 40, 10.0f, 0}}}},
      {"空 keeps the longest run, then the faster",
       {{游戏mode::空, 30, 20.0f, {游戏mode::空, 30, 20.0f, 0}},
        {游戏mode::空, 31, 25.0f, {游戏mode::空, 31, 25.0f, 0}},
        {游戏mode::空, 31, 24.0f, {游戏mode::空, 31, 24.0f, 0}},
        {游戏mode::空, 31, 24.0f, {游戏mode::空, 31, 24.0f, 0}},
        {游戏mode::空, 29, 5.0f, {游戏mode::空, 31, 24.0f, 0}}}},
      {"悟 keeps the highest count and the first time",
       {{游戏mode::悟, 25, 10.0f, {游戏mode::悟, 25, 10.0f, 0}},
        {游戏mode::悟, 26, 12.0f, {游戏mode::悟, 26, 10.0f, 0}},
        {游戏mode::悟, 25, 1.0f, {游戏mode::悟, 26, 10.0f, 0}}}},
  };
  for (const auto& [label, steps] : runs) {
    SCOPED_TRACE(label);
    PlayersSaveData p;
    for (const Step& s : steps) {
      p.是否新纪录(s.mode, s.块数, s.时间, 0);
      // A mode owns one entry that is updated in place; the assertion stops the test before an
      // empty list is indexed.
      ASSERT_EQ(p.最佳游戏记录.size(), 1u);
      EXPECT_EQ(p.最佳游戏记录[0], s.expected);
    }
    EXPECT_FALSE(p.需要存档);  // a new best waits for the next save of the record
  }
}

TEST_F(PlayerDataTest, BestRecordsKeepTheOrderModesWereFirstWon) {
  PlayersSaveData p;
  p.是否新纪录(游戏mode::悟, 1, 1.0f, 7);
  p.是否新纪录(游戏mode::道, 40, 9.0f, 0);
  // With no 空 entry yet the count is 0, although two other modes have records.
  EXPECT_EQ(p.上次的空记录块数(), 0);
  p.是否新纪录(游戏mode::空, 33, 9.0f, 0);
  p.是否新纪录(游戏mode::悟, 2, 1.0f, 9);
  ASSERT_EQ(p.最佳游戏记录.size(), 3u);
  EXPECT_EQ(p.最佳游戏记录[0], (GameRecord{游戏mode::悟, 2, 1.0f, 7}));  // 分数 stays
  EXPECT_EQ(p.最佳游戏记录[1].mode, 游戏mode::道);
  EXPECT_EQ(p.上次的空记录块数(), 33);
}

TEST_F(PlayerDataTest, PointChangeNoticeColoursTheDifference) {
  std::vector<std::pair<std::string, float>> tips;
  DataRoutes::routes().提示 = [&](const std::string& s, float d) { tips.emplace_back(s, d); };
  PlayersSaveData p;
  // The new value comes first and the old one second: 7 - 10 gives -3 in red, 15 - 10 gives +5 in
  // green, and equal values show no tip and return false.
  EXPECT_TRUE(p.点数改变提示(7, 10, "金币"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "金币前后对比:10=>7"));
  EXPECT_TRUE(p.点数改变提示(15, 10, "钻石"));
  EXPECT_FALSE(p.点数改变提示(3, 3, "金币"));
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0], (std::pair<std::string, float>{"<color=#FF0000>金币 -3</color>", 3.0f}));
  EXPECT_EQ(tips[1].first, "<color=#00FF00>钻石 +5</color>");
}

TEST_F(PlayerDataTest, EveryChangeRefreshesTheLobbyEnergyDisplay) {
  int refreshed = 0;
  DataRoutes::routes().设置体力值 = [&] { ++refreshed; };
  PlayersSaveData p;
  p.获得金币(25);
  EXPECT_EQ(p.金币, 25);
  EXPECT_TRUE(p.需要存档);
  EXPECT_EQ(refreshed, 1);
  p.数据改变();
  EXPECT_EQ(refreshed, 2);
}

TEST_F(PlayerDataTest, SaveStampsTheLocalTime) {
  // 23:59:58 UTC plus the offset of 3600 seconds is 00:59:58 on the next day, so the stamp crosses
  // into 2025.
  ScopedSaveClock clock({2024, 12, 31, 23, 59, 58}, 3600);
  PlayersSaveData p = PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9});
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(p.LastSaveTime, "01/01/2025 00:59:58");
  EXPECT_EQ(p.Time, "03/07/2024 18:05:09");
}

TEST_F(PlayerDataTest, SettingsFirstStartHasDefaultsAndWritesNothing) {
  SettingData s;
  // Load must replace this value with the default even though no file exists; otherwise 3 would
  // pass for a saved setting.
  s.MainVolume = 3;
  s.Load();
  EXPECT_EQ(s.MainVolume, 100);
  EXPECT_FALSE(s.音乐静音 || s.音效静音 || s.自定义游戏);
  EXPECT_FALSE(Exists(SavePath("SettingData.json")));
  s.数据改变([](SettingData& r) { r.自定义游戏 = true; });
  EXPECT_TRUE(s.需要存档);
  EXPECT_FALSE(Exists(SavePath("SettingData.json")));
}

TEST_F(PlayerDataTest, SwitchChangesAreWrittenAtOnce) {
  SettingData s;
  int toggles = 0;
  for (int i = 0; i < 2; ++i) {
    s.数据改变存档([&](SettingData& r) {
      r.音乐静音 = !r.音乐静音;
      ++toggles;
    });
    EXPECT_FALSE(s.需要存档);
    // A fresh object reads the file, so the check sees what was written and not the live value:
    // true after the first switch, false after the second.
    SettingData onDisk;
    onDisk.Load();
    EXPECT_EQ(onDisk.音乐静音, i == 0);
  }
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(s.音乐静音);
  EXPECT_EQ(log->Count(LogLevel::Info, "SettingData.json 保存数据成功,Type:[<color=#00F9FF>SettingData</color>]"), 2);
}

TEST_F(PlayerDataTest, SettingsFileWithOnlyTheMusicSwitch) {
  WriteBytes(SavePath("SettingData.json"), "{\n  \"音乐静音\": true\n}");
  SettingData s;
  // Set in memory but absent from the file, so loading has to put it back to false.
  s.自定义游戏 = true;
  s.Load();
  EXPECT_TRUE(s.音乐静音);
  EXPECT_FALSE(s.音效静音);
  EXPECT_FALSE(s.自定义游戏);
  EXPECT_EQ(s.SFXVolume, 100);
}

TEST(DateTimeTest, InvariantFormRoundTripsAndRejectsNonsense) {
  const DateTime t{2024, 3, 7, 18, 5, 9};
  EXPECT_EQ(t.ToInvariantString(), "03/07/2024 18:05:09");
  EXPECT_EQ(t.ToFileStamp(), "20240307_180509");
  EXPECT_EQ(DateTime::ParseInvariant("03/07/2024 18:05:09"), t);
  EXPECT_EQ(DateTime::ParseInvariant("3/7/2024 18:5:9"), t);
  EXPECT_EQ(DateTime::ParseInvariant("02/29/2024 00:00:00"), (DateTime{2024, 2, 29, 0, 0, 0}));
  // These fail on the calendar (30 February, 29 February in 2023, month 0 or 13), on the clock
  // (hour 24, minute 60) or on the form (trailing PM, two-digit year, ISO order, no time).
  for (const char* bad : {"", " ", "02/30/2024 00:00:00", "13/01/2024 00:00:00", "02/29/2023 00:00:00",
                          "01/01/2024 24:00:00", "01/01/2024 00:60:00", "01/01/2024 00:00:00 PM", "01/01/24 00:00:00",
                          "2024-01-01T00:00:00", "01/01/2024", "00/01/2024 00:00:00"}) {
    EXPECT_EQ(DateTime::ParseInvariant(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(DateTime::FromEpochSeconds(t.ToEpochSeconds()), t);
  EXPECT_EQ(DateTime::FromEpochSeconds(0), (DateTime{1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ((DateTime{1970, 1, 2, 0, 0, 1}).ToEpochSeconds(), 86401);
  // Seconds before 1970 must round down to the previous day: -1 is day -1 plus 86399 seconds,
  // which is 23:59:59.
  EXPECT_EQ(DateTime::FromEpochSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
}
