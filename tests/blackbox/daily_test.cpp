// The daily grid and practice from outside, through the runner: the day's run kept in its own
// file under the faked clock, practice leaving every record as it was, and the flags' bad values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/gameplay/DailyDate.h"
#include "game/gameplay/RunLog.h"
#include "support/RunTiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct BlackboxDaily : ::testing::Test {
  std::string dir = testsupport::MakeTempDir("tiles-daily");
  ~BlackboxDaily() override { fs::remove_all(dir); }
  std::string Data() const { return dir + "/data"; }

  testsupport::RunResult Run(std::vector<std::string> args) {
    std::vector<std::string> all{"--headless", "--data-dir", Data(), "--dt", "0.02", "--log", dir + "/log.txt"};
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::RunTiles(all);
  }
  std::string Log() const { return testsupport::ReadFile(dir + "/log.txt"); }
  json Read(const std::string& rel) const {
    return json::parse(testsupport::ReadFile(Data() + "/" + rel), nullptr, false);
  }
  // The player's one record, without the two stamps every exit writes.
  json Record() const {
    const json list = Read("Save/FileData.json");
    if (!list.is_array() || list.size() != 1) return list;
    json r = Read("Save/FileData/" + list[0].get<std::string>());
    r.erase("LastSaveTime");
    r.erase("上次离线时间");
    return r;
  }
  json Dump(const std::string& file) const {
    json byPath = json::object();
    for (const auto& e : json::parse(testsupport::ReadFile(file))) byPath[e["path"].get<std::string>()] = e;
    return byPath;
  }
};

TEST_F(BlackboxDaily, TheDaysRunIsKeptInItsOwnFileUnderTheFakedClock) {
  // Near midnight of the 1st: the run that starts then is the 1st's, wherever it ends.
  auto r = Run({"--daily", "--clock", "2025-03-01T23:59:58Z", "--autoplay", "8", "--seconds", "6"});
  ASSERT_EQ(r.status, 0) << r.output;
  json book = Read("daily.json");
  ASSERT_TRUE(book.is_object()) << testsupport::ReadFile(Data() + "/daily.json");
  ASSERT_EQ(book["days"].size(), 1u);
  EXPECT_EQ(book["days"][0]["date"], "2025-03-01");
  EXPECT_EQ(book["days"][0]["won"], true);
  EXPECT_EQ(book["days"][0]["tiles"], 30);
  EXPECT_EQ(book["days"][0]["runs"], 1);
  // The mode's record knows nothing of it: the daily grid can be learnt by heart.
  EXPECT_TRUE(Record()["最佳游戏记录"].empty()) << Record().dump();

  // A lost try the next day, then the lobby that day: the card carries the streak of two days.
  r = Run({"--daily", "--clock", "2025-03-02T08:00:00", "--autoplay", "8:miss=5", "--seconds", "3"});
  ASSERT_EQ(r.status, 0) << r.output;
  book = Read("daily.json");
  ASSERT_EQ(book["days"].size(), 2u);
  EXPECT_EQ(book["days"][1]["date"], "2025-03-02");
  EXPECT_EQ(book["days"][1]["won"], false);
  EXPECT_EQ(book["days"][1]["tiles"], 4);
  testsupport::WriteFile(dir + "/page.txt", "0.5 click 280 1530\n");
  r = Run({"--scene", "MainScene", "--clock", "2025-03-02T09:00:00", "--script", dir + "/page.txt", "--seconds", "1.5",
           "--dump-ui", "end:" + dir + "/ui.json"});
  ASSERT_EQ(r.status, 0) << r.output;
  const json ui = Dump(dir + "/ui.json");
  EXPECT_EQ(ui["Canvas/Lobby/今日/Caption"]["text"], "最佳 4块");
  EXPECT_EQ(ui["Canvas/Plan_Daily/Card/Face/Content/Date"]["text"], "2025-03-02 · UTC");
  EXPECT_EQ(ui["Canvas/Plan_Daily/Card/Face/Content/Streak"]["text"], "连续 2 日");
  EXPECT_EQ(ui["Canvas/Plan_Daily/Card/Face/Content/Runs"]["text"], "今日已行 1 局");
  EXPECT_EQ(ui["Canvas/Plan_Daily"]["alpha"], 1);
}

TEST_F(BlackboxDaily, PracticeFromTheLobbyLeavesEnergyRecordsAndTheDailyFileAsTheyWere) {
  // Something to keep: a 道 record and a daily day. The energy is full, so that nothing but a
  // payment could move it (below the maximum its recovery counts on with time, practice or not).
  ASSERT_EQ(Run({"--scene", "GameScene", "--mode", "道", "--target", "6", "--autoplay", "8", "--seconds", "2"}).status,
            0);
  ASSERT_EQ(Run({"--daily", "--autoplay", "8:miss=3", "--seconds", "2"}).status, 0);
  const json record = Record();
  ASSERT_EQ(record["Energy"]["体力"], 5) << record.dump();
  ASSERT_EQ(record["最佳游戏记录"].size(), 1u);
  const std::string daily = testsupport::ReadFile(Data() + "/daily.json");
  const std::string settings = testsupport::ReadFile(Data() + "/Save/SettingData.json");
  auto logs = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Data() + "/Replays")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> kept = logs();
  ASSERT_FALSE(kept.empty());

  // 练习, 悟 with a pace of 12, started; the run plays out its eight seconds under the bot; R once
  // its card shows, and the next run plays on.
  testsupport::WriteFile(dir + "/practice.txt",
                         "0.5 click 800 1530\n1.2 click 770 805\n1.4 click 836 1025\n1.6 click 720 1310\n"
                         "13.5 key R\n");
  const auto r = Run({"--scene", "MainScene", "--script", dir + "/practice.txt", "--autoplay", "6", "--seconds", "15",
                      "--dump-ui", "13.4:" + dir + "/card.json", "--dump-ui", "end:" + dir + "/again.json"});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string log = Log();
  EXPECT_NE(log.find("I 游戏模式:悟"), std::string::npos) << log;
  const json card = Dump(dir + "/card.json");
  EXPECT_EQ(card["Canvas/GameSettlement/Card/bestRecordText"]["text"], "练习 · 不计纪录");
  EXPECT_EQ(card["Canvas/RunKindStamp/Text"]["text"], "练习");
  // Started again in place: the same visit of the scene, a run going, no card.
  const json again = Dump(dir + "/again.json");
  EXPECT_FALSE(again.contains("Canvas/GameSettlement/Card/centerStatusTitleText")) << "the card stayed";
  EXPECT_EQ(again["Canvas/RunKindStamp/Text"]["text"], "练习");

  EXPECT_EQ(Record(), record) << "practice changed the player's record";
  EXPECT_EQ(testsupport::ReadFile(Data() + "/daily.json"), daily);
  EXPECT_EQ(testsupport::ReadFile(Data() + "/Save/SettingData.json"), settings);
  EXPECT_EQ(logs(), kept) << "practice kept a run log";
}

TEST_F(BlackboxDaily, ADamagedOrFutureDailyFileHasADefinedOutcome) {
  fs::create_directories(Data());
  testsupport::WriteFile(Data() + "/daily.json", "{\"version\": 1, \"days\": [tor");
  auto r = Run({"--daily", "--clock", "2025-03-05", "--autoplay", "8:miss=2", "--seconds", "2"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(Log().find("W The daily book"), std::string::npos) << Log();
  EXPECT_EQ(testsupport::ReadFile(Data() + "/daily.json.damaged"), "{\"version\": 1, \"days\": [tor");
  EXPECT_EQ(Read("daily.json")["days"].size(), 1u);

  // The clock set back by days: the 5th stays, the 2nd goes in before it.
  r = Run({"--daily", "--clock", "2025-03-02T10:00:00", "--autoplay", "8:miss=2", "--seconds", "2"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(Log().find("after today"), std::string::npos) << Log();
  const json book = Read("daily.json");
  ASSERT_EQ(book["days"].size(), 2u);
  EXPECT_EQ(book["days"][0]["date"], "2025-03-02");
  EXPECT_EQ(book["days"][1]["date"], "2025-03-05");
}

// The columns the bot tapped, in order: the black column of every row it met.
std::vector<int> TappedColumns(const json& log) {
  std::vector<int> cols;
  for (const auto& t : log["taps"]) cols.push_back(t["col"].get<int>());
  return cols;
}

TEST_F(BlackboxDaily, EveryCopyDealsTheSameGridOnADayAndAnotherTheNextDay) {
  const std::string other = dir + "/other";
  const auto day1 = Run({"--daily", "--clock", "2025-03-01T08:00:00", "--autoplay", "8", "--seconds", "6"});
  ASSERT_EQ(day1.status, 0) << day1.output;
  // Another machine's copy: a data folder of its own, another time of the same UTC day, another
  // engine seed for everything else.
  const auto day1b = testsupport::RunTiles({"--headless", "--data-dir", other, "--dt", "0.025", "--seed", "99",
                                            "--daily", "--clock", "2025-03-01T23:30:00", "--autoplay", "9", "--seconds",
                                            "6"});
  ASSERT_EQ(day1b.status, 0) << day1b.output;
  const json a = Read("Daily/2025-03-01.json");
  const json b = json::parse(testsupport::ReadFile(other + "/Daily/2025-03-01.json"), nullptr, false);
  ASSERT_TRUE(a.is_object() && b.is_object());
  EXPECT_EQ(a["daily"], "2025-03-01");
  EXPECT_EQ(a["seed"], DailySeed(DailyDate::Parse("2025-03-01").value()));
  ASSERT_EQ(TappedColumns(a).size(), 30u);
  EXPECT_EQ(TappedColumns(a), TappedColumns(b)) << "two copies dealt two grids on one day";
  // Its first thirty rows are the deal of the day's seed, as anyone can compute them.
  TileDeal deal(DailySeed(DailyDate::Parse("2025-03-01").value()));
  std::vector<int> rows;
  for (int i = 0; i < 30; ++i, deal.Advance()) rows.push_back(deal.bottom());
  EXPECT_EQ(TappedColumns(a), rows);
  EXPECT_EQ(Read("daily.json")["days"][0]["log"], "Daily/2025-03-01.json");

  const auto day2 = Run({"--daily", "--clock", "2025-03-02T08:00:00", "--autoplay", "8", "--seconds", "6"});
  ASSERT_EQ(day2.status, 0) << day2.output;
  EXPECT_NE(TappedColumns(Read("Daily/2025-03-02.json")), TappedColumns(a)) << "the next day dealt the same grid";
}

TEST_F(BlackboxDaily, ADailyLogVerifiesAnywhereAndNamesItsDateAndAChangedSeedIsRefused) {
  ASSERT_EQ(Run({"--daily", "--clock", "2025-03-01T08:00:00", "--autoplay", "8", "--seconds", "6"}).status, 0);
  const std::string kept = Data() + "/Daily/2025-03-01.json";
  const std::string elsewhere = testsupport::MakeTempDir("tiles-daily-else");
  auto r = testsupport::RunTiles({"--verify", kept, "--data-dir", elsewhere});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.output.starts_with("verified: daily 2025-03-01: 道 30 tiles in ")) << r.output;

  json log = Read("Daily/2025-03-01.json");
  const uint32_t seed = log["seed"].get<uint32_t>();
  log["seed"] = seed + 1;
  testsupport::WriteFile(elsewhere + "/changed.json", log.dump());
  r = testsupport::RunTiles({"--verify", elsewhere + "/changed.json"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(r.output,
            fmt::format("does not verify: the seed {} is not the daily seed of 2025-03-01 ({})\n", seed + 1, seed));
  // A date moved to another day is refused the same way: the seed is not that day's.
  log["seed"] = seed;
  log["daily"] = "2025-03-02";
  testsupport::WriteFile(elsewhere + "/moved.json", log.dump());
  r = testsupport::RunTiles({"--verify", elsewhere + "/moved.json"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("is not the daily seed of 2025-03-02"), std::string::npos) << r.output;
  // A date that is no day is no run log.
  log["daily"] = "2025-02-30";
  testsupport::WriteFile(elsewhere + "/noday.json", log.dump());
  r = testsupport::RunTiles({"--verify", elsewhere + "/noday.json"});
  EXPECT_EQ(r.status, 2) << r.output;
  fs::remove_all(elsewhere);
}

// Alternate gaps of 80 and 120 ms by the lanes' keys, at event times between the frames: the card
// reads a mean of 100 ms, a spread of 20, the lanes' taps, and its histogram has two peaks.
TEST_F(BlackboxDaily, TheRhythmOfAScriptedRunIsOnItsCard) {
  const uint32_t seed = 4242;
  TileDeal deal(seed);
  const char* lanes[] = {"D", "F", "J", "K"};
  std::string script;
  double t = 0.6;
  int perLane[4] = {};
  for (int i = 0; i < 21; ++i) {
    ++perLane[deal.bottom()];
    script += fmt::format("{:.3f} key {}\n", t, lanes[deal.bottom()]);
    deal.Advance();
    t += i % 2 == 0 ? 0.080 : 0.120;
  }
  script += fmt::format("{:.3f} key {}\n", t, lanes[(deal.bottom() + 1) % 4]);  // the miss
  testsupport::WriteFile(dir + "/gaps.txt", script);
  const auto run = Run({"--practice", "--mode", "空", "--seed", std::to_string(seed), "--script", dir + "/gaps.txt",
                        "--seconds", "4.5", "--dump-ui", "end:" + dir + "/card.json"});
  ASSERT_EQ(run.status, 0) << run.output;
  const json ui = Dump(dir + "/card.json");
  const std::string card = "Canvas/GameSettlement/Card/";
  EXPECT_EQ(ui[card + "RhythmMean"]["text"], "平均间隔 100ms");
  EXPECT_EQ(ui[card + "RhythmSpread"]["text"], "波动 20ms");
  EXPECT_EQ(ui[card + "RhythmLongest"]["text"], "最长停顿 120ms");
  EXPECT_EQ(ui[card + "RhythmLanes"]["text"],
            fmt::format("D {} F {} J {} K {}", perLane[0], perLane[1], perLane[2], perLane[3]));
  // The histogram's view, turned to with →, shows two bins: 80–90 and 120–130 ms.
  testsupport::WriteFile(dir + "/turn.txt", script + fmt::format("{:.3f} key Right\n", t + 1.0));
  ASSERT_EQ(Run({"--practice", "--mode", "空", "--seed", std::to_string(seed), "--script", dir + "/turn.txt",
                 "--seconds", "4.5", "--dump-ui", "end:" + dir + "/hist.json"})
                .status,
            0);
  const json hist = Dump(dir + "/hist.json");
  EXPECT_TRUE(hist.contains(card + "Histogram/Bins/Bin8")) << hist.dump();
  EXPECT_TRUE(hist.contains(card + "Histogram/Bins/Bin12"));
  int bins = 0;
  for (const auto& [path, e] : hist.items()) bins += path.starts_with(card + "Histogram/Bins/Bin");
  EXPECT_EQ(bins, 2);
  EXPECT_FALSE(fs::exists(Data() + "/Replays")) << "practice kept a run log";
}

TEST_F(BlackboxDaily, BadValuesOfTheFlagsSayWhatIsWrong) {
  const std::vector<std::vector<std::string>> cases{
      {"--practice", "--pace", "7"},     {"--practice", "--pace", "-6"},
      {"--practice", "--pace", "eight"}, {"--pace", "8"},
      {"--daily", "--practice"},         {"--daily", "--mode", "空"},
      {"--daily", "--target", "40"},     {"--daily", "--scene", "MainScene"},
      {"--clock", "2025-02-30"},         {"--clock", "2025-03-01T24:00:00"},
      {"--clock", "1969-12-31"},         {"--clock", "tomorrow"},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    const auto r = testsupport::RunTiles(args);
    EXPECT_EQ(r.status, 2) << joined << r.output;
    EXPECT_TRUE(r.output.starts_with("tiles: ")) << joined << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << joined << "more than one line: " << r.output;
  }
}

}  // namespace
