// The daily grid's calendar and its book: the seed of a date, the streak and the strip, and the
// file `daily.json` with everything a file can be instead of a sound one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/SaveClock.h"
#include "game/gameplay/DailyBook.h"
#include "game/gameplay/DailyDate.h"
#include "game/gameplay/DailyVerify.h"
#include "game/gameplay/RunLog.h"
#include "support/SaveTestSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

DailyDate D(const char* text) { return DailyDate::Parse(text).value(); }

DateTime Noon(const char* date) {
  const DailyDate d = D(date);
  DateTime t;
  t.Year = d.year;
  t.Month = d.month;
  t.Day = d.day;
  t.Hour = 12;
  return t;
}

TEST(DailyDate, ParsesOnlyRealDaysInTheirOneForm) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2025-03-01", true},   {"2024-02-29", true},  {"1970-01-01", true},  {"9999-12-31", true},
      {"2025-02-29", false},  {"2025-13-01", false}, {"2025-00-10", false}, {"2025-04-31", false},
      {"2025-3-01", false},   {"2025-03-1", false},  {"2025/03/01", false}, {"2025-03-01 ", false},
      {" 2025-03-01", false}, {"1969-12-31", false}, {"+025-03-01", false}, {"", false},
      {"20250301", false},    {"2025-03-0a", false},
  };
  for (const Case& c : cases) {
    const auto d = DailyDate::Parse(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    if (d) { EXPECT_EQ(d->ToString(), c.text); }
  }
}

TEST(DailyDate, DaysCountAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(D("1970-01-01").DayNumber(), 0);
  EXPECT_EQ(D("2025-03-01").Plus(-1), D("2025-02-28"));
  EXPECT_EQ(D("2024-03-01").Plus(-1), D("2024-02-29"));
  EXPECT_EQ(D("2024-12-31").Plus(1), D("2025-01-01"));
  EXPECT_EQ(D("2025-01-01").DayNumber() - D("2024-01-01").DayNumber(), 366);
  EXPECT_LT(D("2025-02-28"), D("2025-03-01"));
}

// The seed is a documented hash of the date's text; players on other machines compute it too, so
// its values are fixed here as the reference (FNV-1a, 32 bits, of the ten ASCII bytes).
TEST(DailyDate, TheSeedIsTheHashOfTheDatesText) {
  struct Case {
    const char* date;
    uint32_t seed;
  };
  const Case cases[] = {{"2025-03-01", 3203525244u}, {"2025-03-02", 3253858101u}, {"1970-01-01", 1421751008u}};
  for (const Case& c : cases) EXPECT_EQ(DailySeed(D(c.date)), c.seed) << c.date;
  EXPECT_NE(DailySeed(D("2025-03-01")), DailySeed(D("2025-03-02")));
}

TEST(DailyDate, TodayComesFromTheRecordsClockInUtc) {
  {
    // Late evening in UTC is the next morning eight hours east: the day is UTC's.
    DateTime t = Noon("2025-03-01");
    t.Hour = 23;
    t.Minute = 59;
    ScopedSaveClock clock(t, 8 * 3600);
    EXPECT_EQ(TodayUtc(), D("2025-03-01"));
    SaveClock::Advance(60);
    EXPECT_EQ(TodayUtc(), D("2025-03-02"));
  }
  // A shifted system clock (the runner's --clock) moves the day with it.
  const DailyDate real = TodayUtc();
  SaveClock::ShiftBy(-3 * 86400);
  const DailyDate shifted = TodayUtc();
  SaveClock::ShiftBy(0);
  EXPECT_LE(real.DayNumber() - shifted.DayNumber(), 3);
  EXPECT_GE(real.DayNumber() - shifted.DayNumber(), 2);  // the real clock may pass midnight meanwhile
}

struct DailyBookTest : savetest::DataFolderTest {
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
  std::unique_ptr<ScopedSaveClock> clock;

  void SetUp() override {
    DataFolderTest::SetUp();
    engine::Log::AddSink(log);
    At("2025-03-10");
  }
  void TearDown() override {
    engine::Log::RemoveSink(log);
    clock.reset();
    DataFolderTest::TearDown();
  }
  void At(const char* date) {
    clock.reset();
    clock = std::make_unique<ScopedSaveClock>(Noon(date));
  }
  DailyBook Fresh() {
    DailyBook book(root);
    book.Load();
    return book;
  }
  std::string File() const { return root + "/daily.json"; }
  bool Warned(std::string_view part) const { return log->ContainsSubstring(engine::LogLevel::Warning, part); }
};

const DailyResult kWon{true, 30, 5.0f};
const DailyResult kLost{false, 12, 2.0f};

TEST_F(DailyBookTest, RunsAreCountedAndTheBestOfTheDayKeptWithItsLog) {
  DailyBook book = Fresh();
  EXPECT_TRUE(book.Record(D("2025-03-10"), kLost, R"({"run": 1})"));
  EXPECT_TRUE(book.Record(D("2025-03-10"), {true, 30, 6.5f}, R"({"run": 2})"));
  EXPECT_FALSE(book.Record(D("2025-03-10"), {true, 30, 7.0f}, R"({"run": 3})"));  // slower
  EXPECT_FALSE(book.Record(D("2025-03-10"), {false, 29, 1.0f}, R"({"run": 4})"));
  EXPECT_TRUE(book.Record(D("2025-03-10"), {true, 30, 4.25f}, R"({"run": 5})"));

  const DailyBook again = Fresh();
  ASSERT_EQ(again.days().size(), 1u);
  const DailyDay& day = again.days()[0];
  EXPECT_EQ(day.runs, 5);
  EXPECT_EQ(day.best, (DailyResult{true, 30, 4.25f}));
  EXPECT_TRUE(day.hasLog);
  EXPECT_EQ(ReadBytes(root + "/Daily/2025-03-10.json"), R"({"run": 5})");
  EXPECT_TRUE(savetest::Entries(root + "/Daily") == std::vector<std::string>{"2025-03-10.json"});
  const json file = json::parse(ReadBytes(File()));
  EXPECT_EQ(file["version"], 1);
  EXPECT_EQ(file["days"][0]["date"], "2025-03-10");
  EXPECT_EQ(file["days"][0]["log"], "Daily/2025-03-10.json");
  EXPECT_FALSE(savetest::RemoveTempFiles(root));
}

TEST_F(DailyBookTest, BetterRanksWinsByTimeAndLossesByTiles) {
  struct Case {
    DailyResult run, best;
    bool better;
  };
  const Case cases[] = {
      {{true, 30, 9.0f}, {false, 29, 1.0f}, true},   {{false, 29, 1.0f}, {true, 30, 9.0f}, false},
      {{true, 30, 4.0f}, {true, 30, 4.5f}, true},    {{true, 30, 4.5f}, {true, 30, 4.5f}, false},
      {{false, 10, 9.0f}, {false, 9, 1.0f}, true},   {{false, 10, 2.0f}, {false, 10, 3.0f}, true},
      {{false, 10, 3.0f}, {false, 10, 3.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyBook::Better(c.run, c.best), c.better) << c.run.tiles << " " << c.run.time;
}

TEST_F(DailyBookTest, TheStreakCountsConsecutiveDaysAndRestartsAfterAGap) {
  DailyBook book = Fresh();
  for (const char* d : {"2025-03-01", "2025-03-02", "2025-03-04", "2025-03-05", "2025-03-06"}) book.Record(D(d), kLost);
  book.Record(D("2025-03-05"), kWon);
  struct Case {
    const char* today;
    int streak;
  };
  const Case cases[] = {
      {"2025-03-02", 2},                                        // today counts
      {"2025-03-03", 2},                                        // not played yet today: yesterday's streak stands
      {"2025-03-04", 1},                                        // the gap of the 3rd restarted it
      {"2025-03-06", 3}, {"2025-03-07", 3}, {"2025-03-08", 0},  // a whole day missed
      {"2025-02-28", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(book.Streak(D(c.today)), c.streak) << c.today;

  const auto strip = book.Strip(D("2025-03-07"));
  ASSERT_EQ(strip.size(), 14u);
  EXPECT_EQ(strip[13], DayMark::None);  // today, not yet played
  EXPECT_EQ(strip[12], DayMark::Played);
  EXPECT_EQ(strip[11], DayMark::Won);
  EXPECT_EQ(strip[9], DayMark::None);    // the 3rd
  EXPECT_EQ(strip[7], DayMark::Played);  // the 1st
  EXPECT_EQ(strip[0], DayMark::None);
}

// Each file a player's disk may hold instead of a sound book: a defined outcome, a log line, and
// the file as it was kept whenever anything of it had to be left out.
TEST_F(DailyBookTest, ADamagedBookIsKeptAsItWasAndStartsAfresh) {
  const std::string cases[] = {"{not json", "", "[1, 2]", R"({"version": 1, "days": "many"})",
                               R"({"version": 1, "days": [{"date": "2025-03-01", "runs": 1e99}]})"};
  for (const std::string& text : cases) {
    fs::remove_all(root);
    fs::create_directories(root);
    WriteBytes(File(), text);
    log->Clear();
    DailyBook book = Fresh();
    EXPECT_TRUE(book.days().empty()) << text;
    EXPECT_TRUE(Warned("daily book")) << text;
    EXPECT_EQ(ReadBytes(File() + ".damaged"), text);
    // The next run writes a sound book; the copy stays.
    book.Record(D("2025-03-10"), kWon);
    EXPECT_EQ(Fresh().days().size(), 1u);
    EXPECT_TRUE(savetest::Exists(File() + ".damaged"));
  }
}

TEST_F(DailyBookTest, UnsoundDaysAreLeftOutAndTheRestKept) {
  const std::string text = R"({"version": 1, "days": [
    {"date": "2025-03-01", "runs": 2, "won": true, "tiles": 30, "time": 4.5, "log": "Daily/2025-03-01.json"},
    {"date": "2025-02-30", "runs": 1, "won": false, "tiles": 3, "time": 1.0},
    {"date": "2025-03-02", "runs": 1, "won": true, "tiles": 12, "time": 1.0},
    {"date": "2025-03-03", "runs": 1, "won": false, "tiles": 31, "time": 1.0},
    {"date": "2025-03-04", "runs": 1, "won": false, "tiles": 3, "time": -1.0},
    {"date": "2025-03-05", "runs": 0, "won": false, "tiles": 3, "time": 1.0, "log": "../../../etc/passwd"}
  ]})";
  WriteBytes(File(), text);
  const DailyBook book = Fresh();
  ASSERT_EQ(book.days().size(), 2u);
  EXPECT_EQ(book.days()[0].date, D("2025-03-01"));
  EXPECT_TRUE(book.days()[0].hasLog);
  const DailyDay& mended = book.days()[1];
  EXPECT_EQ(mended.date, D("2025-03-05"));
  EXPECT_EQ(mended.runs, 1);
  EXPECT_FALSE(mended.hasLog);  // a log named outside the day's own place is never read
  EXPECT_TRUE(Warned("4 unreadable day(s) left out, 2 mended"));
  EXPECT_EQ(ReadBytes(File() + ".damaged"), text);
}

TEST_F(DailyBookTest, ADayListedTwiceIsMergedIntoOne) {
  WriteBytes(File(), R"({"version": 1, "days": [
    {"date": "2025-03-02", "runs": 3, "won": false, "tiles": 20, "time": 3.0},
    {"date": "2025-03-01", "runs": 1, "won": false, "tiles": 5, "time": 1.0},
    {"date": "2025-03-02", "runs": 2, "won": true, "tiles": 30, "time": 6.0, "log": "Daily/2025-03-02.json"}
  ]})");
  DailyBook book = Fresh();
  ASSERT_EQ(book.days().size(), 2u);
  EXPECT_EQ(book.days()[0].date, D("2025-03-01"));  // in order of days, whatever the file's order
  const DailyDay* day = book.Find(D("2025-03-02"));
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->runs, 5);
  EXPECT_EQ(day->best, (DailyResult{true, 30, 6.0f}));
  EXPECT_TRUE(day->hasLog);
  EXPECT_TRUE(Warned("1 listed twice merged"));
  // Written back as one day.
  book.Record(D("2025-03-10"), kLost);
  EXPECT_EQ(json::parse(ReadBytes(File()))["days"].size(), 3u);
}

TEST_F(DailyBookTest, DaysAfterTodayAreKeptUntilTheirDayComes) {
  // Played on the 10th, then the clock was set back to the 7th.
  {
    DailyBook book = Fresh();
    book.Record(D("2025-03-09"), kWon);
    book.Record(D("2025-03-10"), kWon);
  }
  At("2025-03-07");
  log->Clear();
  DailyBook book = Fresh();
  EXPECT_TRUE(Warned("after today")) << "no word of the clock";
  EXPECT_EQ(book.days().size(), 2u);
  EXPECT_EQ(book.Streak(D("2025-03-07")), 0);
  EXPECT_FALSE(savetest::Exists(File() + ".damaged"));  // nothing of it is damaged
  // A run on the 7th goes in before them; once the clock is right again they all count.
  book.Record(D("2025-03-07"), kLost);
  book.Record(D("2025-03-08"), kLost);
  const DailyBook later = Fresh();
  ASSERT_EQ(later.days().size(), 4u);
  EXPECT_EQ(later.Streak(D("2025-03-10")), 4);
}

TEST_F(DailyBookTest, ABookOfALaterVersionIsReadButNeverOverwritten) {
  const std::string text =
      R"({"version": 2, "days": [{"date": "2025-03-01", "runs": 1, "won": false, "tiles": 4, "time": 1.0}], "more": 1})";
  WriteBytes(File(), text);
  DailyBook book = Fresh();
  EXPECT_FALSE(book.writable());
  EXPECT_EQ(book.days().size(), 1u);
  book.Record(D("2025-03-10"), kWon, "{}");
  EXPECT_EQ(book.Streak(D("2025-03-10")), 1);  // counted for the session
  EXPECT_EQ(ReadBytes(File()), text);
  EXPECT_FALSE(savetest::Exists(root + "/Daily"));
  EXPECT_TRUE(Warned("later version"));
}

TEST_F(DailyBookTest, WhatStandsInTheBooksPlaceIsNeitherReadNorFollowed) {
  // A folder: nothing to read, and nothing can be written over it.
  fs::create_directories(File());
  DailyBook book = Fresh();
  EXPECT_TRUE(book.days().empty());
  EXPECT_TRUE(Warned("not a file"));
  EXPECT_TRUE(book.Record(D("2025-03-10"), kWon));  // counted for the session, said in the log
  EXPECT_TRUE(log->ContainsSubstring(engine::LogLevel::Error, "cannot be written"));
  EXPECT_EQ(book.Streak(D("2025-03-10")), 1);
  fs::remove_all(File());

  // A link is replaced by the book, the file it points to left alone.
  WriteBytes(root + "/elsewhere.json", "precious");
  fs::create_symlink(root + "/elsewhere.json", File());
  DailyBook linked = Fresh();
  EXPECT_TRUE(linked.days().empty());
  linked.Record(D("2025-03-10"), kWon);
  EXPECT_FALSE(fs::is_symlink(File()));
  EXPECT_EQ(ReadBytes(root + "/elsewhere.json"), "precious");

  // A link in the logs' folder's place keeps the log from going through it; the book stays sound.
  fs::create_directories(root + "/away");
  fs::create_symlink(root + "/away", root + "/Daily");
  DailyBook book2 = Fresh();
  EXPECT_TRUE(book2.Record(D("2025-03-11"), kWon, "{}"));
  EXPECT_TRUE(savetest::Entries(root + "/away").empty());
  const DailyBook reread = Fresh();
  ASSERT_NE(reread.Find(D("2025-03-11")), nullptr);
  EXPECT_FALSE(reread.Find(D("2025-03-11"))->hasLog);

  // Far too large to be ours: not read.
  fs::remove(File());
  WriteBytes(File(), std::string(DailyBook::kMaxBytes + 1, ' '));
  EXPECT_TRUE(Fresh().days().empty());
  EXPECT_TRUE(savetest::Exists(File() + ".damaged"));
}

TEST_F(DailyBookTest, ARunWithOddNumbersIsKeptWithinTheRules) {
  DailyBook book = Fresh();
  book.Record(D("2025-03-10"), {false, 99, std::numeric_limits<float>::quiet_NaN()});
  const DailyBook again = Fresh();
  EXPECT_EQ(again.days().at(0).best, (DailyResult{true, 30, 0.0f}));  // the tiles say the target was reached
}

TEST_F(DailyBookTest, TheSharedBookFollowsTheDataFolder) {
  DailyBook::Shared().Record(D("2025-03-10"), kWon);
  EXPECT_EQ(DailyBook::Shared().days().size(), 1u);
  const std::string other = root + "/other";
  fs::create_directories(other);
  engine::Application::SetPersistentDataPath(other);
  EXPECT_TRUE(DailyBook::Shared().days().empty());
  engine::Application::SetPersistentDataPath(root);
  EXPECT_EQ(DailyBook::Shared().days().size(), 1u);
}

}  // namespace

// A daily run's log: its date in the file, and its check as the day's run.
namespace dailylog {

RunLog DayRun(const char* date) {
  RunLog log;
  log.mode = 游戏mode::道;
  log.target = kDailyTiles;
  log.limitMs = 8000;
  log.seed = DailySeed(DailyDate::Parse(date).value());
  log.build = "0.1.0";
  log.daily = date;
  TileDeal deal(log.seed);
  for (int i = 0; i < kDailyTiles; ++i) {
    log.taps.push_back({400 + 120 * i, deal.bottom(), TapBy::Key});
    deal.Advance();
  }
  log.result = {kDailyTiles, log.taps.back().ms, true};
  return log;
}

TEST(DailyLog, CarriesItsDateAndReadsBackAsItself) {
  const RunLog log = DayRun("2025-03-01");
  const std::string text = RunLogText(log);
  EXPECT_NE(text.find(R"("daily": "2025-03-01")"), std::string::npos) << text;
  const RunLogParse back = ParseRunLog(text);
  ASSERT_TRUE(back.log) << back.error;
  EXPECT_EQ(*back.log, log);
  // Any other run's log has no date, and says none.
  RunLog plain = log;
  plain.daily.clear();
  EXPECT_EQ(RunLogText(plain).find("daily"), std::string::npos);
  // A date that is no day, or no text, is no run log.
  for (const char* bad : {R"("daily": "2025-02-30")", R"("daily": 20250301)", R"("daily": "")"}) {
    std::string t = text;
    t.replace(t.find(R"("daily": "2025-03-01")"), std::string(R"("daily": "2025-03-01")").size(), bad);
    const RunLogParse p = ParseRunLog(t);
    EXPECT_FALSE(p.log) << bad;
    EXPECT_NE(p.error.find("daily date"), std::string::npos) << p.error;
  }
}

TEST(DailyLog, VerifiesAsTheDaysRunOrSaysWhyNot) {
  struct Case {
    const char* what;
    void (*change)(RunLog&);
    bool ok;
    const char* line;  // the start of the line
  };
  const Case cases[] = {
      {"as played", [](RunLog&) {}, true, "verified: daily 2025-03-01: 道 30 tiles in "},
      {"another seed", [](RunLog& l) { l.seed += 1; }, false,
       "does not verify: the seed 3203525245 is not the daily seed of 2025-03-01 (3203525244)"},
      {"another day", [](RunLog& l) { l.daily = "2025-03-02"; }, false,
       "does not verify: the seed 3203525244 is not the daily seed of 2025-03-02"},
      {"another mode", [](RunLog& l) { l.mode = 游戏mode::空; }, false,
       "does not verify: the daily run of 2025-03-01 is a 道 run to 30 tiles"},
      {"another target", [](RunLog& l) { l.target = 20; }, false,
       "does not verify: the daily run of 2025-03-01 is a 道 run to 30 tiles"},
      {"a tap in another column", [](RunLog& l) { l.taps[16].col = (l.taps[16].col + 1) % kRunColumns; }, false,
       "does not verify: tap 17 "},
  };
  for (const Case& c : cases) {
    RunLog log = DayRun("2025-03-01");
    c.change(log);
    const Verdict v = VerifyRun(log);
    EXPECT_EQ(v.ok, c.ok) << c.what << ": " << v.line;
    EXPECT_TRUE(v.line.starts_with(c.line)) << c.what << ": " << v.line;
  }
  // A log without a date is checked as any run.
  RunLog plain = DayRun("2025-03-01");
  plain.daily.clear();
  EXPECT_EQ(VerifyRun(plain).line, Verify(plain).line);
}

}  // namespace dailylog
