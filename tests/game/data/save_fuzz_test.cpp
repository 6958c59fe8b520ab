// Record files as anything might leave them: cut short, of the wrong types, huge, nested without
// end, not UTF-8, or randomly mutated. Every load ends in one of its two outcomes (the file's
// values, or the defaults with the damaged file kept beside it) and never crashes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/PlayersSaveData.h"
#include "support/SaveTestSupport.h"

using engine::LogLevel;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

constexpr const char* kName = "20240307_180509.json";

struct BadInputTest : savetest::DataFolderTest {
  engine::ScopedLogCapture log;

  static PlayersSaveData Source() {
    PlayersSaveData p = PlayersSaveData::新数据({2024, 3, 7, 18, 5, 9}, DateTime{2024, 3, 7, 10, 5, 9});
    p.Energy = {3, 5, 120};
    p.金币 = 1234;
    p.钻石 = -7;
    p.是否新纪录(游戏mode::道, 40, 12.5f, 0);
    p.是否新纪录(游戏mode::空, 88, 61.25f, 3);
    return p;
  }

  static std::string Defaults() {
    PlayersSaveData d;
    d.FileName = kName;
    return engine::json::ToRecordText(d);
  }

  enum class Outcome { Loaded, Reset };

  // Loads `bytes` as the record's file into a live record full of other values and checks that
  // the result is one of the two outcomes, consistent with what the log says.
  Outcome LoadBytes(const std::string& bytes) {
    const std::string path = PlayerPath(kName);
    WriteBytes(path, bytes);
    std::filesystem::remove(path + ".damaged");
    log->Clear();
    PlayersSaveData live = Source();
    live.金币 = 999999;
    live.需要存档 = true;
    live.Load();
    const bool loaded = log->Contains(
        LogLevel::Info, std::string(kName) + " 存档加载成功,Type:[<color=#00F9FF>PlayersSaveData</color>]");
    // A loaded record is clean; a reset one, its old bytes safe in the copy, waits to be written.
    EXPECT_EQ(live.需要存档, !loaded);
    if (loaded) {
      // The one word a loaded file may bring: that a FileName leading out of the folder was refused.
      std::vector<std::string> warnings = log->Texts(LogLevel::Warning);
      std::erase_if(warnings, [](const std::string& w) {
        return w.find("存档中的 FileName 无效,已忽略: ") != std::string::npos;
      });
      EXPECT_TRUE(warnings.empty() && log->Texts(LogLevel::Error).empty());
      // What was read is a record like any other: it writes and reads back as itself.
      const std::string text = engine::json::ToRecordText(live);
      std::optional<PlayersSaveData> again = engine::json::FromRecordText<PlayersSaveData>(text);
      EXPECT_TRUE(again && engine::json::ToRecordText(*again) == text);
      return Outcome::Loaded;
    }
    EXPECT_EQ(engine::json::ToRecordText(live), Defaults());
    EXPECT_EQ(log->Count(LogLevel::Warning, std::string(kName) + " 存档文件损坏") +
                  static_cast<int>(log->ContainsSubstring(LogLevel::Error, std::string(kName) + " 加载存档时出错: ")),
              1);
    EXPECT_TRUE(ReadBytes(path + ".damaged") == bytes) << "the damaged file was not kept";
    return Outcome::Reset;
  }
};

}  // namespace

TEST_F(BadInputTest, WholeFileLoadsAndEveryShorterCutResets) {
  const std::string text = engine::json::ToRecordText(Source());
  EXPECT_EQ(LoadBytes(text), Outcome::Loaded);
  EXPECT_EQ(LoadBytes("\xEF\xBB\xBF" + text), Outcome::Loaded);  // a byte-order mark is tolerated
  for (std::size_t n = 0; n < text.size(); ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(LoadBytes(text.substr(0, n)), Outcome::Reset);
  }
}

TEST_F(BadInputTest, WrongShapesReset) {
  const std::vector<std::string> cases = {
      R"({"金币": "many"})",
      R"({"金币": 3000000000})",
      R"({"金币": 1.5})",
      R"({"FileName": 5})",
      R"({"显示Log": "yes"})",
      R"({"Energy": []})",
      R"({"Energy": {"体力": true}})",
      R"({"最佳游戏记录": {}})",
      R"({"最佳游戏记录": [{"mode": "道"}]})",
      R"({"最佳游戏记录": [1]})",
      R"([{"金币": 1}])",
      R"("text")",
      R"(12)",
      R"(null)",
      R"({"金币": 1} trailing)",
      R"({"金币": 1,})",
      R"({'金币': 1})",
      std::string("{\"金币\": 1\0}", 12),
      // A whole record, then a NUL byte and anything at all.
      engine::json::ToRecordText(Source()) + std::string(1, '\0') + "garbage",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(LoadBytes(c), Outcome::Reset);
  }
}

TEST_F(BadInputTest, HugeDeepAndNonUtf8FilesReset) {
  const std::string huge = "{\"PlayerName\": \"" + std::string(10 * 1024 * 1024, 'a') + "\"}";
  EXPECT_EQ(LoadBytes(huge), Outcome::Reset);
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Error, "加载存档时出错: the file is too large"));
  // A well-formed record past the records' bound is not read either: the value tree of a
  // megabyte-long array alone costs many times its size.
  const std::string small = "{\"PlayerName\": \"p\"}";
  EXPECT_EQ(LoadBytes(small + std::string(SaveData::MaxFileBytes - small.size(), ' ')), Outcome::Loaded);
  EXPECT_EQ(LoadBytes(small + std::string(SaveData::MaxFileBytes - small.size() + 1, ' ')), Outcome::Reset);

  const std::string deep = "{\"Energy\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_EQ(LoadBytes(deep), Outcome::Reset);
  const std::string deepObjects = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(100000, '}');
    return s;
  }();
  EXPECT_EQ(LoadBytes(deepObjects), Outcome::Reset);

  for (const std::string& bad : {std::string("{\"PlayerName\": \"\xFF\xFE\"}"),
                                 std::string("{\"PlayerName\": \"\xED\xA0\x80\"}"),  // an encoded surrogate
                                 std::string("{\"PlayerName\": \"\xC0\xAF\"}"),      // an overlong slash
                                 std::string("{\"Player\xE5\": 1}")}) {
    EXPECT_EQ(LoadBytes(bad), Outcome::Reset);
  }
  // Escapes are read as the characters they stand for; half a surrogate pair is not text.
  EXPECT_EQ(LoadBytes(R"({"PlayerName": "\u5b58\u6863 \ud83d\ude00"})"), Outcome::Loaded);
  EXPECT_EQ(LoadBytes(R"({"PlayerName": "\ud800"})"), Outcome::Reset);
}

// Deterministic mutations of a valid file: byte flips, JSON punctuation dropped in, ranges cut
// out or repeated, numbers pushed to extremes.
TEST_F(BadInputTest, MutatedFilesNeverCrash) {
  std::mt19937 rng(20240307);
  const std::vector<std::string> seeds = {engine::json::ToRecordText(Source()), engine::json::ToCompactText(Source())};
  const std::string punctuation = "{}[]\":,\\ -.0e9tfn\xFF\xE5\x80";
  const std::vector<std::string> numbers = {"2147483648", "-2147483649",          "1e39", "-0", "0.0",
                                            "1e-50",      "99999999999999999999", "NaN",  "-"};
  auto pick = [&](std::size_t n) {
    return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };

  int loaded = 0;
  int reset = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string s = seeds[pick(seeds.size())];
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = pick(s.size() + 1);
      switch (pick(6)) {
        case 0:
          if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
          break;
        case 1: s.insert(at, 1, punctuation[pick(punctuation.size())]); break;
        case 2: s.erase(at, pick(16)); break;
        case 3: s.insert(at, s.substr(pick(s.size()), pick(24))); break;
        case 4: {
          const std::size_t digit = s.find_first_of("0123456789", at);
          if (digit != std::string::npos) s.replace(digit, 1, numbers[pick(numbers.size())]);
          break;
        }
        default:
          if (at < s.size()) s.erase(at, 1);
          break;
      }
    }
    SCOPED_TRACE(i);
    (LoadBytes(s) == Outcome::Loaded ? loaded : reset)++;
    if (HasFailure()) break;
  }
  // Both outcomes are exercised. No time bound: every reset syncs the copy it keeps to the disk,
  // so the loop's length is the disk's; a runaway read is caught by ctest's timeout, and the
  // load's speed is measured in bench/.
  EXPECT_GT(loaded, 50);
  EXPECT_GT(reset, 1000);
}
