// Records written to the log as one line of their fields.
#include "game/util/ILog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/GameRecord.h"

namespace {

// The logger prints these fields in the order Fields visits them, so Level{} comes out as "{ ID :
// 3 , Name : Gate }".
struct Level {
  int32_t ID = 3;
  std::string Name = "Gate";
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Name", Name);
  }
};

// A base with a class-level counter, and a derived record that lists the base's fields first in
// its own list (as records do for their JSON) and has class-level members of its own.
struct Unit {
  // One value shared by Unit, Hero and Grunt objects alike, so a test that changes it has to put 2
  // back afterwards.
  static inline int32_t Created = 2;
  int32_t Hp = 10;
  template <class V>
  static void ClassFields(V& v) {
    v("Created", Created);
  }
  template <class V>
  void Fields(V& v) {
    v("Hp", Hp);
  }
};

struct Hero : Unit {
  using Base = Unit;
  static inline std::string Team = "蓝";
  std::string Name = "悟";
  float Speed = 1.5f;
  bool Ready = true;
  std::optional<int32_t> Target;
  // Null by default, which prints as nothing after the colon. Once set, it prints as the type name
  // Level, not as the fields of the object it points to.
  std::shared_ptr<Level> Gate;
  std::vector<int32_t> Path{1, 2};
  template <class V>
  static void ClassFields(V& v) {
    v("Team", Team);
  }
  template <class V>
  void Fields(V& v) {
    // Visits Hp ahead of Hero's own fields, yet the expected line shows Hp last and just once. For
    // a record with a base, the printed order is therefore not simply the visiting order.
    Unit::Fields(v);
    v("Name", Name);
    v("Speed", Speed);
    v("Ready", Ready);
    v("Target", Target);
    v("Gate", Gate);
    v("Path", Path);
  }
};

// Derives without saying anything of its own: only the inherited fields, once.
struct Grunt : Unit {
  using Base = Unit;
};

struct Nothing {};

struct ILogTest : ::testing::Test {
  ILogTest() { engine::Log::SetConsoleEnabled(false); }
  engine::ScopedLogCapture log;

  // Returns the text of the one captured entry. A failed expectation does not end the test, so the
  // empty check has to stand before back(). Clear the capture between two log calls, or the count
  // here is 2.
  std::string Only() {
    const auto entries = log->Entries();
    EXPECT_EQ(entries.size(), 1u) << "every call writes exactly one entry";
    if (entries.empty()) return {};
    EXPECT_EQ(entries.back().level, engine::LogLevel::Info);
    return entries.back().text;
  }
};

TEST_F(ILogTest, PlainValuesAreBraced) {
  ILog::Info(5);
  EXPECT_EQ(Only(), "{ 5 }");
  log->Clear();
  ILog::Info("T", std::string("道"));
  EXPECT_EQ(Only(), "T: { 道 }");
  log->Clear();
  ILog::Info(游戏mode::悟);
  EXPECT_EQ(Only(), "{ 悟 }");
  log->Clear();
  ILog::Info(2.5f);
  EXPECT_EQ(Only(), "{ 2.5 }");
}

TEST_F(ILogTest, ARecordIsOneLineOfItsFieldsBehindItsTitle) {
  ILog::Info("Level_3", Level{});
  EXPECT_EQ(Only(), "Level_3: { ID : 3 , Name : Gate }");
  log->Clear();
  ILog::Info("", Level{});
  EXPECT_EQ(Only(), "{ ID : 3 , Name : Gate }");
  log->Clear();
  ILog::Info(GameRecord{游戏mode::空, 12, 3.25f, 7});
  EXPECT_EQ(Only(), "{ mode : 空 , 块数 : 12 , 时间 : 3.25 , 分数 : 7 }");
  log->Clear();
  // Without fields the opening brace and space meet the closing space and brace, which leaves two
  // spaces between them.
  ILog::Info(Nothing{});
  EXPECT_EQ(Only(), "{  }");
}

TEST_F(ILogTest, OwnFieldsComeFirstClassLevelOnesAheadThenTheInheritedOnes) {
  Hero hero;
  ILog::Info(hero);
  EXPECT_EQ(Only(),
            "{ Team : 蓝 , Name : 悟 , Speed : 1.5 , Ready : True , Target :  , Gate :  , Path : [1, 2] , "
            "Created : 2 , Hp : 10 }");
  log->Clear();
  hero.Target = 9;
  hero.Gate = std::make_shared<Level>();
  hero.Hp = 4;
  Unit::Created = 3;
  ILog::Info(hero);
  EXPECT_EQ(Only(),
            "{ Team : 蓝 , Name : 悟 , Speed : 1.5 , Ready : True , Target : 9 , Gate : Level , Path : [1, 2] , "
            "Created : 3 , Hp : 4 }");
  log->Clear();
  // A fresh Grunt has Hp 10 again, while Created still shows the 3 assigned above because it
  // belongs to the class.
  ILog::Info(Grunt{});
  EXPECT_EQ(Only(), "{ Created : 3 , Hp : 10 }");
  // Reached even after a mismatch above, since those expectations do not abort the test.
  Unit::Created = 2;
}

TEST_F(ILogTest, AListIsOneEntryWithARecordPerLine) {
  // The title stands once, before the first record; the second line starts directly with its
  // brace.
  ILog::Info("Levels", std::vector<Level>{{1, "A"}, {2, "B"}});
  EXPECT_EQ(Only(), "Levels: { ID : 1 , Name : A }\n{ ID : 2 , Name : B }");
  log->Clear();
  ILog::Info(std::vector<int32_t>{4, 5});
  EXPECT_EQ(Only(), "{ 4 }\n{ 5 }");
  log->Clear();
  // An empty list still writes an entry: Only() would report a failure if none had arrived.
  ILog::Info(std::vector<Level>{});
  EXPECT_EQ(Only(), "");
  log->Clear();
  ILog::Info("Levels", std::vector<Level>{});
  EXPECT_EQ(Only(), "Levels: ");
}

}  // namespace
