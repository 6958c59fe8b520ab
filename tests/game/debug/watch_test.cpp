// The field watcher: its log texts and order, reports only of real changes, subscribers added and
// removed (also from inside the scan), owners that go, and the controller of a second visit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/PlayersSaveData.h"
#include "game/debug/WatchController.h"

using namespace engine;

namespace {

// A component with a field of its own, for owners that can be destroyed.
class Meter : public Component {
 public:
  float 读数 = 0;
};

struct WatchTest : ::testing::Test {
  World world;
  WatchController* watch = nullptr;
  std::shared_ptr<PlayersSaveData> record = std::make_shared<PlayersSaveData>();
  std::vector<std::string> seen;  // what the subscribers were called with, in order
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    watch = GameObject::Create("Global")->AddComponent<WatchController>();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  auto Coins() { return Field<&PlayersSaveData::金币>(record, "金币"); }
  auto Diamonds() { return Field<&PlayersSaveData::钻石>(record, "钻石"); }
  WatchAction<int32_t> Note(const char* who) {
    return WatchAction<int32_t>(who, [this, who](int32_t v) {
      seen.push_back(std::string(who) + "=" + std::to_string(v));
      Log::Info(seen.back());
    });
  }
  void Frame() { world.Step(1 / 60.f); }
};

TEST_F(WatchTest, WatchingLogsTheFieldAndCallsAtOnceOnlyForANewEntry) {
  ScopedLogCapture log;
  record->金币 = 5;
  const WatchKey key = watch->监听(Coins(), Note("a"), "金币改变", true);
  EXPECT_EQ(seen, (std::vector<std::string>{"a=5"}));  // before the call returned
  EXPECT_TRUE(
      log->Contains(LogLevel::Warning, "<color=#FD6907>监听</color>: PlayersSaveData类 => (Int32)金币 金币改变"));

  // A second watch of the same field joins the entry: no call at once, the last value logged.
  const WatchKey again = watch->监听(Coins(), Note("b"), {}, true);
  EXPECT_EQ(again, key);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "<color=#FD6907>监听</color>: PlayersSaveData类 => (Int32)金币 "));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "正在监听 值为 5"));
  EXPECT_EQ(watch->Count(), 1u);
  EXPECT_EQ(watch->Subscribers(key), 2);

  watch->打印监听信息();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "当前监听数量: 1"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "监听: PlayersSaveData.金币 = 5"));
}

TEST_F(WatchTest, AChangeIsLoggedThenSubscribersRunInOrderThenTheFieldIsReadAgain) {
  record->金币 = 5;
  watch->监听(Coins(), Note("a"));
  // The second subscriber writes the field itself: that becomes the last value, unreported.
  watch->监听(Coins(), WatchAction<int32_t>(this, [this](int32_t v) {
                seen.push_back("b=" + std::to_string(v));
                record->金币 = 8;
              }));
  Frame();
  EXPECT_TRUE(seen.empty());  // nothing changed: nothing reported

  ScopedLogCapture log;
  record->金币 = 7;
  Frame();
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"金币 发生变化: 5 -> 7", "a=7"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"a=7", "b=7"}));
  Frame();
  EXPECT_EQ(seen.size(), 2u);

  // Changed and changed back between two frames: no report.
  record->金币 = 1;
  record->金币 = 8;
  Frame();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WatchTest, AnUnchangedNotANumberIsNoChange) {
  auto* meter = GameObject::Create("Meter")->AddComponent<Meter>();
  meter->读数 = std::numeric_limits<float>::quiet_NaN();
  int calls = 0;
  watch->监听(Field<&Meter::读数>(meter, "读数"), WatchAction<float>(this, [&](float) { ++calls; }));
  Frame();
  Frame();
  EXPECT_EQ(calls, 0);
  meter->读数 = 1.5f;
  ScopedLogCapture log;
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "读数 发生变化: nan -> 1.5"));
}

TEST_F(WatchTest, RemovingSubscribersOneByOneCleansTheEntryUp) {
  auto a = Note("a"), b = Note("b");
  const WatchKey key = watch->监听(Coins(), a);
  watch->监听(Coins(), b);
  ScopedLogCapture log;
  watch->注销监听<int32_t>(key, a);
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"移除前:2", "已从 金币 移除监听回调", "移除后:1"}));
  record->金币 = 3;
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"b=3"}));

  log->Clear();
  EXPECT_TRUE(watch->注销监听(Coins(), b));
  EXPECT_EQ(log->Texts(LogLevel::Info),
            (std::vector<std::string>{"移除前:1", "已从 金币 移除监听回调", "无监听回调，已清理 金币"}));
  EXPECT_EQ(watch->Count(), 0u);

  log->Clear();
  watch->注销监听(key);
  watch->注销监听<float>(key, WatchAction<float>());
  EXPECT_EQ(log->Texts(LogLevel::Info),
            (std::vector<std::string>{"未找到指定的监听项: 金币", "未找到指定的监听项: 金币"}));
}

TEST_F(WatchTest, WholeEntriesGoByKeyInstanceTypeOrAllAtOnce) {
  auto other = std::make_shared<PlayersSaveData>();
  const WatchKey coins = watch->监听(Coins(), Note("a"));
  watch->监听(Diamonds(), Note("b"));
  watch->监听(Field<&PlayersSaveData::金币>(other, "金币"), Note("c"));
  auto* meter = GameObject::Create("Meter")->AddComponent<Meter>();
  watch->监听(Field<&Meter::读数>(meter, "读数"), WatchAction<float>());
  ScopedLogCapture log;

  watch->注销监听(coins);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已取消监听 金币 的所有回调"));
  watch->注销实例所有监听(record);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已取消实例 PlayersSaveData 的所有监听，共 1 个"));
  watch->注销类型所有监听<PlayersSaveData>();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已取消类型 PlayersSaveData 的所有监听，共 1 个"));
  EXPECT_EQ(watch->Count(), 1u);  // the meter's is no record
  watch->注销所有监听();
  watch->注销所有监听();
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已清空所有监听，共 1 个"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "已清空所有监听，共 0 个"));
}

TEST_F(WatchTest, BadExpressionsAreRefusedAndQuietLoggingKeepsWarningsAndErrors) {
  watch->显示Log = false;
  ScopedLogCapture log;
  FieldExpr<PlayersSaveData, int32_t> noMember;
  noMember.owner = WatchOwner(record);
  EXPECT_THROW(watch->监听(noMember), std::invalid_argument);
  auto noOwner = Field<&PlayersSaveData::金币>(std::shared_ptr<PlayersSaveData>(), "金币");
  try {
    watch->监听(noOwner, Note("a"));
    ADD_FAILURE() << "an owner that is absent must be refused";
  } catch (const std::invalid_argument& e) { EXPECT_STREQ(e.what(), "无效的字段表达式"); }
  EXPECT_TRUE(log->Contains(LogLevel::Error, "无法获取实例"));
  EXPECT_FALSE(watch->注销监听(noOwner));
  EXPECT_FALSE(watch->注销监听(noMember));

  watch->监听(Coins(), Note("a"), "金币改变");
  record->金币 = 2;
  Frame();
  watch->注销所有监听();
  EXPECT_TRUE(log->Texts(LogLevel::Info) == (std::vector<std::string>{"a=2"}));  // only the subscriber's own line
  EXPECT_EQ(log->Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(WatchTest, SubscribersMayWatchAndUnwatchDuringTheScan) {
  auto* meter = GameObject::Create("Meter")->AddComponent<Meter>();
  WatchKey coins;
  // The first subscriber drops its own entry and watches another field with an immediate call.
  coins = watch->监听(Coins(), WatchAction<int32_t>(this, [&](int32_t v) {
                        seen.push_back("coins=" + std::to_string(v));
                        watch->注销监听(coins);
                        watch->监听(Diamonds(), Note("diamonds"), {}, true);
                        EXPECT_EQ(seen.back(), "coins=" + std::to_string(v));  // nothing ran yet
                      }));
  watch->监听(Field<&Meter::读数>(meter, "读数"),
              WatchAction<float>(this, [&](float v) { seen.push_back("meter=" + std::to_string(int(v))); }));
  record->金币 = 1;
  record->钻石 = 4;
  meter->读数 = 2;
  Frame();
  // The scan went on to the meter; then the waiting changes ran, the immediate call included.
  EXPECT_EQ(seen, (std::vector<std::string>{"coins=1", "meter=2", "diamonds=4"}));
  EXPECT_EQ(watch->Count(), 2u);
  record->金币 = 2;
  record->钻石 = 5;
  Frame();
  EXPECT_EQ(seen.back(), "diamonds=5");
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(WatchTest, AnOwnerThatGoesIsDroppedAndAStrongOneOutlivesItsHolder) {
  auto* meter = GameObject::Create("Meter")->AddComponent<Meter>();
  watch->监听(Field<&Meter::读数>(meter, "读数"), WatchAction<float>(this, [&](float) { seen.push_back("meter"); }));
  // The record is replaced elsewhere: the watcher still holds the old one and reads it safely.
  watch->监听(Coins(), Note("old"));
  std::weak_ptr<PlayersSaveData> old = record;
  record = std::make_shared<PlayersSaveData>();
  ScopedLogCapture log;
  Destroy(meter);
  Frame();
  Frame();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "监听的对象已销毁，已移除 Meter.读数"));
  EXPECT_EQ(watch->Count(), 1u);
  ASSERT_FALSE(old.expired());
  old.lock()->金币 = 9;
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"old=9"}));
}

TEST_F(WatchTest, ASubscriberErrorEndsTheScanAndTheChangeComesAgain) {
  bool fail = true;
  watch->监听(Coins(), WatchAction<int32_t>(this, [&](int32_t) {
                if (fail) throw std::runtime_error("broken subscriber");
                seen.push_back("coins");
              }));
  watch->监听(Diamonds(), Note("diamonds"));
  ScopedLogCapture log;
  record->金币 = 1;
  record->钻石 = 1;
  Frame();
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "broken subscriber"));
  EXPECT_TRUE(seen.empty());  // the scan left before the diamonds
  fail = false;
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"coins", "diamonds=1"}));
}

TEST_F(WatchTest, ASecondVisitFindsTheLiveController) {
  EXPECT_EQ(WatchController::Instance(), watch);
  auto* spare = GameObject::Create("Spare")->AddComponent<WatchController>();
  EXPECT_EQ(WatchController::Instance(), watch);  // a later one does not replace a live one
  Destroy(watch->gameObject());
  Frame();
  EXPECT_EQ(WatchController::Instance(), nullptr);  // never a destroyed one
  auto* next = GameObject::Create("Global")->AddComponent<WatchController>();
  EXPECT_EQ(WatchController::Instance(), next);
  EXPECT_NE(next, spare);
  next->监听(Coins(), Note("a"), {}, true);
  EXPECT_EQ(seen, (std::vector<std::string>{"a=0"}));
}

TEST(AutoChangeValueTest, EveryAssignmentIsReportedEvenOfTheSameValue) {
  AutoChangeValue<int> v;
  std::vector<int> got;
  v.Value(3);  // no action yet: nothing to call
  v.ChangeFun = [&](int x) { got.push_back(x); };
  v.Value(4);
  v.Value(4);
  EXPECT_EQ(got, (std::vector<int>{4, 4}));
  EXPECT_EQ(v.Value(), 4);
}

}  // namespace
