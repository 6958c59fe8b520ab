// Energy: the per-second regeneration, the offline credit at start, deductions and additions.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/PlayersSaveData.h"
#include "game/data/Players_EnergySystem.h"
#include "game/data/SaveClock.h"
#include "support/SaveTestSupport.h"

using engine::LogLevel;

namespace {

// The one fixed moment the tests measure from: offline times are written in UTC relative to it, so
// the eight-hour local offset set in the fixture must not leak into the credited seconds.
constexpr DateTime kNowUtc{2024, 3, 7, 10, 0, 0};

struct EnergyTest : savetest::DataFolderTest {
  engine::ScopedLogCapture log;
  // The route reads this on each call, so a test can change the interval midway. Five minutes
  // gives the 300 seconds that the expected values below count in.
  float minutes = 5.0f;
  int refreshed = 0;
  struct Popup {
    std::string title, info;
  };
  std::vector<Popup> popups;
  ScopedSaveClock clock{kNowUtc, 8 * 3600};

  void SetUp() override {
    DataFolderTest::SetUp();
    DataRoutes::routes().体力恢复间隔分钟 = [this] { return minutes; };
    DataRoutes::routes().设置体力值 = [this] { ++refreshed; };
    DataRoutes::routes().弹窗 = [this](const std::string& t, const std::string& i, const std::function<void()>&) {
      popups.push_back({t, i});
    };
  }

  // Energy is set as current points, maximum and accumulated seconds, with the maximum fixed at 5.
  // The offline time is put `offlineSeconds` before the fixed clock; with the default 0 there is
  // no gap to credit.
  static PlayersSaveData Record(int32_t energy, int32_t accumulated, int64_t offlineSeconds = 0) {
    PlayersSaveData p = PlayersSaveData::新数据({2024, 1, 1, 0, 0, 0});
    p.Energy = {energy, 5, accumulated};
    p.上次离线时间 = DateTime::FromEpochSeconds(kNowUtc.ToEpochSeconds() - offlineSeconds).ToInvariantString();
    return p;
  }
};

}  // namespace

TEST_F(EnergyTest, IntervalComesFromTheConfigurationAndIsAtLeastOneSecond) {
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 300);
  minutes = 0.01f;  // 0.6 s
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 1);
  minutes = 0.0f;
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 1);
  minutes = 1.5f;
  EXPECT_EQ(Players_Energy::体力恢复间隔秒(), 90);

  // With the interval held at one second, a single tick is already a whole interval: 0 + 1 = 1
  // second buys one point and leaves nothing over.
  minutes = 0.01f;
  PlayersSaveData p = Record(3, 0);
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.体力(), 4);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 0);
}

TEST_F(EnergyTest, TickThatCompletesTheIntervalAddsAPoint) {
  PlayersSaveData p = Record(3, 299);
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.体力(), 4);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 0);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "恢复体力1点"));
  EXPECT_TRUE(p.需要存档);
  EXPECT_EQ(refreshed, 1);

  // Steps short of the interval only count and do not mark the record.
  p.需要存档 = false;
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 1);
  EXPECT_FALSE(p.需要存档);
  EXPECT_EQ(p.下次恢复倒计时(), 299);
  EXPECT_EQ(p.下次恢复倒计时mmss(), "04:59");
}

TEST_F(EnergyTest, OfflineSecondsBecomePointsOnTheFirstTick) {
  // Applying the offline time only fills the accumulator; points are paid out by the next tick.
  // That tick makes it 1001 seconds: 1001 / 300 = 3 points, with 101 seconds carried on towards
  // the next.
  PlayersSaveData p = Record(1, 0, 1000);
  Players_EnergySystem::应用启动离线体力累计(&p);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 1000);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "距离上次已经离线了1000秒"));
  EXPECT_EQ(p.体力(), 1);
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.体力(), 4);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 101);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "恢复体力3点"));
}

TEST_F(EnergyTest, ADayOfflineFillsUpThenClearsTheAccumulator) {
  PlayersSaveData p = Record(0, 0, 86400);
  Players_EnergySystem::应用启动离线体力累计(&p);
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.体力(), 5);
  // 86401 seconds would buy 288 points, but only the 5 missing ones are paid for, so 84901 seconds
  // remain. The following tick finds the energy full and drops them; otherwise they would refill
  // points at once after a later deduction.
  EXPECT_EQ(p.Energy.体力恢复累计秒, 86401 - 5 * 300);
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 0);
  EXPECT_EQ(p.下次恢复倒计时(), 300);
}

TEST_F(EnergyTest, NoOfflineCreditWithoutNameTimeOrAForwardClock) {
  struct Case {
    const char* label;
    std::string fileName, offline;
    int32_t energy;
    int32_t expected;
  };
  const std::string tenAgo = DateTime::FromEpochSeconds(kNowUtc.ToEpochSeconds() - 10).ToInvariantString();
  const std::string ahead = DateTime::FromEpochSeconds(kNowUtc.ToEpochSeconds() + 3600).ToInvariantString();
  // The accumulator starts at 7, so 7 means nothing was credited and 17 means the ten seconds
  // were. Full energy gives 0, because it clears the accumulator instead of leaving it.
  const std::vector<Case> cases = {
      {"no file name", "", tenAgo, 1, 7},
      {"blank file name", "  ", tenAgo, 1, 7},
      {"ideographic space file name", "\u3000", tenAgo, 1, 7},
      {"no offline time", "a.json", "", 1, 7},
      {"blank offline time", "a.json", " \t", 1, 7},
      {"full energy", "a.json", tenAgo, 5, 0},
      {"clock went backwards", "a.json", ahead, 1, 7},
      {"unreadable time", "a.json", "yesterday", 1, 7},
      {"ten seconds", "a.json", tenAgo, 1, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PlayersSaveData p;
    p.FileName = c.fileName;
    p.上次离线时间 = c.offline;
    p.Energy = {c.energy, 5, 7};
    Players_EnergySystem::应用启动离线体力累计(&p);
    EXPECT_EQ(p.Energy.体力恢复累计秒, c.expected);
  }
  // The offline time an hour ahead gives a gap of -3600 seconds, which counts as 0 and takes
  // nothing from the accumulator.
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "距离上次已经离线了0秒"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "上次离线时间无法识别,不计离线体力: yesterday"));
  // A null record is ignored by both calls; the test only needs them to return.
  Players_EnergySystem::应用启动离线体力累计(static_cast<PlayersSaveData*>(nullptr));
  Players_EnergySystem::体力恢复计算(static_cast<PlayersSaveData*>(nullptr));
}

TEST_F(EnergyTest, AccumulatorStopsAtTheIntegerMaximum) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  PlayersSaveData p = Record(0, kMax - 5);
  // The gap from year 1 is over 60 billion seconds, far beyond a 32-bit integer, so the sum has to
  // be clamped before it is stored.
  p.上次离线时间 = "01/01/0001 00:00:00";
  Players_EnergySystem::应用启动离线体力累计(&p);
  EXPECT_EQ(p.Energy.体力恢复累计秒, kMax);
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.体力(), 5);
  // The tick's own second is clamped too: the count stays at the maximum, not one above it, before
  // the 1500 seconds for five points are taken off.
  EXPECT_EQ(p.Energy.体力恢复累计秒, kMax - 5 * 300);

  // A maximum set absurdly high still never wraps the accumulator round.
  p.Energy = {0, kMax, kMax};
  // A billion minutes is 60 billion seconds, so the interval itself is held to the integer
  // maximum. The full accumulator then equals exactly one interval: one point, nothing left.
  minutes = 1e9f;
  Players_EnergySystem::体力恢复计算(&p);
  EXPECT_EQ(p.体力(), 1);
  EXPECT_EQ(p.Energy.体力恢复累计秒, 0);
}

TEST_F(EnergyTest, DeductionNeedsEnoughEnergy) {
  PlayersSaveData p = Record(0, 0);
  bool ran = false;
  // The callback is the action being paid for. It runs only if the points suffice; a refusal
  // changes nothing in the record and shows the popup with the time to the next point.
  Players_EnergySystem::扣除体力(&p, 1, [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(p.体力(), 0);
  EXPECT_FALSE(p.需要存档);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].title, "体力不足");
  EXPECT_EQ(popups[0].info, "体力不足\r\n<size=24><color=#00FF00>下次恢复体力(05:00)</color></size>");

  p.Energy = {2, 5, 10};
  Players_EnergySystem::扣除体力(&p, 1, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(p.体力(), 1);
  EXPECT_TRUE(p.需要存档);
  // One refresh after two calls: the refused deduction did not ask for one.
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(popups.size(), 1u);
}

TEST_F(EnergyTest, AdditionIsCappedAndAlwaysMarks) {
  PlayersSaveData p = Record(2, 0);
  // The return value is the energy afterwards, not the amount added: 2 + 5 is capped at 5, though
  // only 3 points went in.
  EXPECT_EQ(Players_EnergySystem::增加体力(&p, 5), 5);
  EXPECT_EQ(p.体力(), 5);
  p.需要存档 = false;
  EXPECT_EQ(Players_EnergySystem::增加体力(&p, 5), 5);
  EXPECT_TRUE(p.需要存档);
  EXPECT_EQ(Players_EnergySystem::增加体力(static_cast<PlayersSaveData*>(nullptr), 5), 0);
}

TEST_F(EnergyTest, CountdownNeverGoesNegative) {
  // 310 accumulated seconds are past the 300-second interval, as after an offline credit before
  // the next tick; 300 - 310 is shown as 0.
  Players_Energy e{3, 5, 310};
  EXPECT_EQ(e.下次恢复倒计时(), 0);
  EXPECT_EQ(e.下次恢复倒计时mmss(), "00:00");
  EXPECT_TRUE(e.体力可补());
  e.体力 = 5;
  EXPECT_FALSE(e.体力可补());
}
