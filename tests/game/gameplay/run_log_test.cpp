// Run logs: their file form, the reader on bad input, verification by re-playing the taps on a
// grid dealt from the seed, and the folder that keeps them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/gameplay/RunLog.h"
#include "game/gameplay/RunLogStore.h"
#include "support/SaveTestSupport.h"

namespace fs = std::filesystem;

namespace {

// A run as a player who never misses plays it: `taps` taps on the black tile, `gap` ms apart
// from `first`, then a tap on a white tile when `miss`; the result is what the rules make of it.
RunLog Played(游戏mode mode, int32_t target, int64_t limitMs, uint32_t seed, int taps, int64_t first, int64_t gap,
              bool miss = false) {
  RunLog log;
  log.mode = mode;
  log.target = target;
  log.limitMs = limitMs;
  log.seed = seed;
  log.build = "0.1.0";
  TileDeal deal(seed);
  for (int i = 0; i < taps; ++i) {
    log.taps.push_back({first + gap * i, deal.bottom(), TapBy::Key});
    deal.Advance();
  }
  int64_t end = taps ? log.taps.back().ms : 0;
  if (miss) {
    end = first + gap * taps;
    log.taps.push_back({end, (deal.bottom() + 1) % kRunColumns, TapBy::Mouse});
  }
  const bool won = mode == 游戏mode::悟 ? !miss : taps >= target;
  log.result = {taps, mode == 游戏mode::悟 && !miss ? std::max<int64_t>(limitMs, 0) : end, won};
  return log;
}

const std::string kExample =
    R"({"version": 1, "mode": "道", "target": 2, "limit": 8.0, "seed": 7, "build": "0.1.0", "taps": [)"
    R"({"t": 0.412, "col": 2, "by": "key"}, {"t": 0.9, "col": 0, "by": "touch"}], )"
    R"("result": {"tiles": 2, "time": 0.9, "won": true}})";

}  // namespace

TEST(RunLogText, IsOneLineOfTheKnownFormAndReadsBackAsItself) {
  RunLog log;
  log.target = 2;
  log.limitMs = 8000;
  log.seed = 7;
  log.build = "0.1.0";
  log.taps = {{412, 2, TapBy::Key}, {900, 0, TapBy::Touch}};
  log.result = {2, 900, true};
  EXPECT_EQ(RunLogText(log), kExample);
  const RunLogParse back = ParseRunLog(kExample);
  ASSERT_TRUE(back.log) << back.error;
  EXPECT_EQ(*back.log, log);

  // Every kind of run and time survives the trip, the extremes included.
  for (const RunLog& r :
       {Played(游戏mode::空, 3, 10'000, 4'294'967'295u, 40, 0, 137, true), Played(游戏mode::悟, 0, -500, 0, 5, 1, 1),
        Played(游戏mode::道, 1, kMaxRunMs, 1, 1, kMaxRunMs, 0)}) {
    const RunLogParse p = ParseRunLog(RunLogText(r));
    ASSERT_TRUE(p.log) << p.error << "\n" << RunLogText(r).substr(0, 300);
    EXPECT_EQ(*p.log, r);
  }
  EXPECT_EQ(RunSeconds(4143), "4.143");
  EXPECT_EQ(RunSeconds(8000), "8.0");
  EXPECT_EQ(RunSeconds(4100), "4.1");
  EXPECT_EQ(RunSeconds(-500), "-0.5");
  EXPECT_EQ(ToRunMs(4.1435), 4144);  // finer than a millisecond: the nearest one
}

TEST(ParseRunLog, RefusesWhatIsNotARunLogWithOneLine) {
  const auto with = [](const std::string& from, const std::string& to) {
    std::string s = kExample;
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", "empty"},
      {"  \n", "empty"},
      {"{\"version\": 1, \"mode\": ", "not JSON"},
      {std::string(kExample).substr(0, 40) + "\xff\"}", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {std::string(200000, '[') + std::string(200000, ']'), "not a JSON object"},
      {with("\"version\": 1", "\"version\": 2"), "version 2 is not known"},
      {with("\"version\": 1", "\"version\": \"1\""), "the version is not a whole number"},
      {with("\"version\": 1, ", ""), "no \"version\""},
      {with("\"道\"", "\"禅\""), "the mode \"禅\" is not 道, 空 or 悟"},
      {with("\"道\"", "0"), "the mode is not a name"},
      {with("\"seed\": 7", "\"seed\": -1"), "the seed does not fit"},
      {with("\"seed\": 7", "\"seed\": 4294967296"), "the seed does not fit"},
      {with("\"seed\": 7", "\"seed\": 1e30"), "the seed does not fit"},
      {with("\"seed\": 7", "\"seed\": 7.5"), "the seed is not a whole number"},
      {with("\"target\": 2", "\"target\": 2147483648"), "the target does not fit"},
      {with("\"limit\": 8.0", "\"limit\": 1e300"), "the limit is out of range"},
      {with("\"limit\": 8.0", "\"limit\": 1e999"), "not JSON"},
      {with("\"limit\": 8.0", "\"limit\": null"), "the limit is not a number"},
      {with("\"t\": 0.9", "\"t\": 0.3"), "tap 2 at 0.300 s comes before the tap ahead of it"},
      {with("\"t\": 0.412", "\"t\": -0.5"), "tap 1 at -0.500 s is before the run began"},
      {with("\"t\": 0.412", "\"t\": \"soon\""), "tap 1's time is not a number"},
      {with("\"col\": 2", "\"col\": 4"), "tap 1 is in column 4, outside the grid"},
      {with("\"col\": 2", "\"col\": -1"), "tap 1 is in column -1, outside the grid"},
      {with("\"col\": 2", "\"col\": 1.0"), "tap 1's column is not a whole number"},
      {with("\"by\": \"key\"", "\"by\": \"foot\""), "tap 1 was made by something"},
      {with("{\"t\": 0.412, \"col\": 2, \"by\": \"key\"}", "7"), "tap 1 is not an object"},
      {with("\"taps\": [", "\"taps\": {\"a\": ["), "not JSON"},
      {with("\"time\": 0.9", "\"time\": -1"), "the result's time is below 0"},
      {with("\"won\": true", "\"won\": 1"), "the result's \"won\" is not true or false"},
      {with(", \"result\": {\"tiles\": 2, \"time\": 0.9, \"won\": true}", ""), "no \"result\""},
      {std::string(kMaxRunLogBytes + 1, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    const RunLogParse p = ParseRunLog(c.text);
    EXPECT_FALSE(p.log) << c.says;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << "wanted \"" << c.says << "\", got \"" << p.error << "\"";
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
  // A field it does not know is passed over: a later version may add some.
  const RunLogParse extra = ParseRunLog(with("\"build\"", "\"daily\": \"2024-03-07\", \"build\""));
  EXPECT_TRUE(extra.log) << extra.error;
}

class RunLogFiles : public savetest::DataFolderTest {};

TEST_F(RunLogFiles, ReadsOnlyARegularFileOfBoundedSize) {
  const std::string good = root + "/good.json";
  savetest::WriteBytes(good, kExample);
  EXPECT_TRUE(ReadRunLog(good).log);

  savetest::WriteBytes(root + "/huge.json", std::string(kMaxRunLogBytes + 1, ' '));
  ASSERT_EQ(::symlink(good.c_str(), (root + "/link.json").c_str()), 0);
  fs::create_directory(root + "/folder.json");
  ASSERT_EQ(::mkfifo((root + "/pipe.json").c_str(), 0600), 0);
  savetest::WriteBytes(root + "/empty.json", "");
  const std::pair<std::string, std::string> bad[] = {
      {root + "/huge.json", "larger than 1048576 bytes"},
      {root + "/link.json", "a symbolic link, which is not followed"},
      {root + "/folder.json", "not a regular file"},
      {root + "/pipe.json", "not a regular file"},  // a reader would wait for a writer for ever
      {"/dev/zero", "not a regular file"},
      {root + "/missing.json", "no such file"},
      {root + "/empty.json", "the file is empty"},
  };
  const auto before = savetest::Entries(root);
  for (const auto& [path, says] : bad) {
    const RunLogParse p = ReadRunLog(path);
    EXPECT_FALSE(p.log) << path;
    EXPECT_EQ(p.error, says) << path;
  }
  // Reading touches nothing: the folder holds what it held.
  EXPECT_EQ(savetest::Entries(root), before);
  EXPECT_EQ(savetest::ReadBytes(good), kExample);
}

TEST(Verify, RePlaysTheTapsOnTheSeedsGridUnderTheModesRules) {
  struct Case {
    const char* what;
    RunLog log;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"道 won on its target tap", Played(游戏mode::道, 30, 8000, 11, 30, 250, 143),
       "verified: 道 30 tiles in 4.397 s"},
      {"道 lost on a miss", Played(游戏mode::道, 30, 8000, 11, 12, 250, 100, true),
       "verified: 道 12 tiles in 1.450 s, lost"},
      {"空 won, then the miss ends it", Played(游戏mode::空, 5, 8000, 3, 11, 0, 111, true),
       "verified: 空 11 tiles in 1.221 s"},
      {"空 short of its target", Played(游戏mode::空, 50, 8000, 3, 11, 0, 111, true),
       "verified: 空 11 tiles in 1.221 s, lost"},
      {"悟 times out at its limit", Played(游戏mode::悟, 0, 2000, 4, 11, 100, 150), "verified: 悟 11 tiles in 2.000 s"},
      {"悟 with no tap at all", Played(游戏mode::悟, 0, 3000, 4, 0, 0, 0), "verified: 悟 0 tiles in 3.000 s"},
      {"道 of target 0 is won at the start", Played(游戏mode::道, 0, 8000, 9, 0, 0, 0),
       "verified: 道 0 tiles in 0.000 s"},
      {"one tile", Played(游戏mode::道, 1, 8000, 9, 1, 5, 0), "verified: 道 1 tile in 0.005 s"},
  };
  for (const Case& c : cases) {
    const Verdict v = Verify(c.log);
    EXPECT_TRUE(v.ok) << c.what << ": " << v.line;
    EXPECT_EQ(v.line, c.line) << c.what;
    EXPECT_EQ(v.replayed, c.log.result) << c.what;
  }
}

TEST(Verify, NamesTheFirstThingThatDoesNotHold) {
  const RunLog won = Played(游戏mode::道, 30, 8000, 11, 30, 250, 143);
  TileDeal deal(11);
  for (int i = 0; i < 16; ++i) deal.Advance();
  const int32_t black = deal.bottom();

  // One tap's column changed: that tap is named, with where the black tile was.
  RunLog moved = won;
  moved.taps[16].col = (black + 2) % kRunColumns;
  Verdict v = Verify(moved);
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.badTap, 17);
  EXPECT_EQ(v.line, fmt::format("does not verify: tap 17 at 2.538 s is in column {}, the black tile is in column {}",
                                moved.taps[16].col, black));

  // The same for the very last tap, the one that would have won.
  RunLog last = won;
  last.taps.back().col = (last.taps.back().col + 1) % kRunColumns;
  v = Verify(last);
  EXPECT_EQ(v.badTap, 30);
  EXPECT_TRUE(v.line.starts_with("does not verify: tap 30 at 4.397 s is in column ")) << v.line;

  // Another seed deals another grid: some early tap misses.
  RunLog reseeded = won;
  reseeded.seed = 12;
  v = Verify(reseeded);
  EXPECT_FALSE(v.ok);
  EXPECT_GT(v.badTap, 0);

  // A tap after the target was reached.
  RunLog extra = won;
  extra.taps.push_back({5000, 0, TapBy::Key});
  v = Verify(extra);
  EXPECT_EQ(v.badTap, 31);
  EXPECT_EQ(v.line, "does not verify: tap 31 at 5.000 s comes after the run ended at 4.397 s");

  // A tap at the limit of 悟 comes after its end.
  RunLog late = Played(游戏mode::悟, 0, 1000, 4, 11, 0, 100);
  v = Verify(late);
  EXPECT_EQ(v.badTap, 11);
  EXPECT_EQ(v.line, "does not verify: tap 11 at 1.000 s comes after the run ended at 1.000 s");

  // Taps that stop while the run still goes.
  RunLog cut = won;
  cut.taps.resize(20);
  v = Verify(cut);
  EXPECT_EQ(v.line, "does not verify: the taps stop at 20 tiles with the run still going");

  // A result the taps do not give: a hand-edited time, a count, a verdict.
  RunLog faster = won;
  faster.result.ms = 3000;
  v = Verify(faster);
  EXPECT_EQ(v.line, "does not verify: the taps give 30 tiles in 4.397 s, the log says 30 tiles in 3.000 s");
  RunLog lost = won;
  lost.result.won = false;
  EXPECT_EQ(Verify(lost).line,
            "does not verify: the taps give 30 tiles in 4.397 s, the log says 30 tiles in 4.397 s, lost");
  for (const RunLog& bad : {moved, last, reseeded, extra, late, cut, faster, lost})
    EXPECT_TRUE(Verify(bad).line.starts_with("does not verify: ")) << Verify(bad).line;
}

TEST(Verify, ALogGivesARecordByWhatItsModeKeeps) {
  const RunLog dao = Played(游戏mode::道, 30, 8000, 11, 30, 250, 143);
  const RunLog kong = Played(游戏mode::空, 5, 8000, 3, 11, 0, 111, true);
  const RunLog wu = Played(游戏mode::悟, 0, 2000, 4, 11, 100, 150);
  struct Case {
    const RunLog& log;
    GameRecord record;
    bool gives;
  };
  const Case cases[] = {
      {dao, {游戏mode::道, 30, 4.397f, 0}, true},
      {dao, {游戏mode::道, 40, 4.397f, 0}, true},  // 道 keeps the tiles of its first win
      {dao, {游戏mode::道, 30, 4.396f, 0}, false},
      {dao, {游戏mode::空, 30, 4.397f, 0}, false},
      {kong, {游戏mode::空, 11, 1.221f, 0}, true},
      {kong, {游戏mode::空, 12, 1.221f, 0}, false},
      {kong, {游戏mode::空, 11, 1.2f, 0}, false},
      {wu, {游戏mode::悟, 11, 9.5f, 0}, true},  // 悟 keeps the time of its first win
      {wu, {游戏mode::悟, 10, 2.0f, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunLogGivesRecord(c.log, c.record), c.gives) << c.record.块数 << " " << c.record.时间;
}

class RunLogStoreTest : public savetest::DataFolderTest {
 protected:
  std::string Replays() const { return root + "/Replays"; }
};

TEST_F(RunLogStoreTest, KeepsTheLastTwentyRunsAndEachModesBest) {
  // Things in the folder that are not the store's own stay as they are.
  fs::create_directories(Replays() + "/run-000003.json");  // a folder under a run's name
  savetest::WriteBytes(Replays() + "/notes.txt", "mine");
  savetest::WriteBytes(Replays() + "/run-abc.json", "mine too");
  const RunLog best = Played(游戏mode::道, 30, 8000, 1, 30, 0, 100);
  ASSERT_TRUE(RunLogStore::Keep(best, true));
  for (int i = 0; i < 24; ++i)
    ASSERT_TRUE(RunLogStore::Keep(Played(游戏mode::道, 30, 8000, 100 + i, 30, 0, 200), false));
  const std::vector<std::string> runs = RunLogStore::RecentRuns();
  ASSERT_EQ(runs.size(), RunLogStore::kRecentRuns);
  // Numbered on from the highest name in the folder, the folder's own included: 4 to 28 here.
  EXPECT_EQ(fs::path(runs.front()).filename(), "run-000009.json");
  EXPECT_EQ(fs::path(runs.back()).filename(), "run-000028.json");
  EXPECT_EQ(ParseRunLog(savetest::ReadBytes(runs.back())).log->seed, 123u);
  // The best run outlives the twenty after it.
  const RunLogParse kept = RunLogStore::Best(游戏mode::道);
  ASSERT_TRUE(kept.log) << kept.error;
  EXPECT_EQ(*kept.log, best);
  EXPECT_FALSE(RunLogStore::Best(游戏mode::悟).log);
  EXPECT_TRUE(fs::is_directory(Replays() + "/run-000003.json"));
  EXPECT_EQ(savetest::ReadBytes(Replays() + "/notes.txt"), "mine");
  EXPECT_EQ(savetest::ReadBytes(Replays() + "/run-abc.json"), "mine too");

  // A better run takes the best's place.
  const RunLog better = Played(游戏mode::道, 30, 8000, 2, 30, 0, 90);
  ASSERT_TRUE(RunLogStore::Keep(better, true));
  EXPECT_EQ(*RunLogStore::Best(游戏mode::道).log, better);
  EXPECT_EQ(RunLogStore::RecentRuns().size(), RunLogStore::kRecentRuns);
}

TEST_F(RunLogStoreTest, AFolderThatLeadsOutOfTheDataFolderIsNeverWrittenThrough) {
  // A folder outside the data folder, with a link to it standing as Replays/.
  std::string tmpl = (fs::temp_directory_path() / "tiles-elsewhere-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string elsewhere = tmpl;
  ASSERT_EQ(::symlink(elsewhere.c_str(), Replays().c_str()), 0);
  engine::ScopedLogCapture log;
  EXPECT_FALSE(RunLogStore::Keep(Played(游戏mode::道, 1, 8000, 1, 1, 0, 0), true));
  EXPECT_EQ(log->Texts(engine::LogLevel::Error).size(), 1u);  // the link, named once
  EXPECT_TRUE(savetest::Entries(elsewhere).empty());
  EXPECT_TRUE(RunLogStore::RecentRuns().empty());
  // What stands behind it is not read either.
  savetest::WriteBytes(elsewhere + "/best-dao.json", RunLogText(Played(游戏mode::道, 1, 8000, 1, 1, 0, 0)));
  EXPECT_FALSE(RunLogStore::Best(游戏mode::道).log);
  // Nor is a best log planted as a link.
  fs::remove(Replays());
  fs::create_directories(Replays());
  ASSERT_EQ(::symlink((elsewhere + "/best-dao.json").c_str(), RunLogStore::BestPath(游戏mode::道).c_str()), 0);
  EXPECT_FALSE(RunLogStore::Best(游戏mode::道).log);
  // Writing the best again replaces the link itself, never the file it leads to.
  const std::string there = savetest::ReadBytes(elsewhere + "/best-dao.json");
  EXPECT_TRUE(RunLogStore::Keep(Played(游戏mode::道, 2, 8000, 1, 2, 0, 10), true));
  EXPECT_EQ(savetest::ReadBytes(elsewhere + "/best-dao.json"), there);
  EXPECT_EQ(RunLogStore::Best(游戏mode::道).log->target, 2);
  fs::remove_all(elsewhere);
}

TEST_F(RunLogStoreTest, AFolderLinkThatStaysInsideIsTakenAsTheRecordsTakeIt) {
  fs::create_directories(root + "/kept");
  ASSERT_EQ(::symlink((root + "/kept").c_str(), Replays().c_str()), 0);
  const RunLog best = Played(游戏mode::悟, 0, 2000, 4, 11, 100, 150);
  EXPECT_TRUE(RunLogStore::Keep(best, true));
  EXPECT_EQ(*RunLogStore::Best(游戏mode::悟).log, best);
  EXPECT_EQ(savetest::Entries(root + "/kept"), (std::vector<std::string>{"best-wu.json", "run-000001.json"}));
}
