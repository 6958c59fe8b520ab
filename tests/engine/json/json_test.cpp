// The record file form and the compact form, read and written through each record's Fields list.
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Enum.h"

namespace {

using engine::json::ReadError;
using engine::json::ReadResult;
using engine::json::ReadStatus;

// Records store the number, not the name, so changing these values would change what a saved text
// means.
enum class 游戏mode : int32_t { 道 = 0, 空 = 1, 悟 = 2 };

}  // namespace

// A specialization must stand in a namespace that encloses the template, so the unnamed namespace
// is closed before this and opened again after it.
template <>
struct engine::EnumTraits<游戏mode> {
  // EnumIsListed goes by the listed members: 2 is listed, 7 is not, although both can be read into
  // the enum.
  static constexpr std::array<EnumMember<游戏mode>, 3> members{{
      {游戏mode::道, "道"},
      {游戏mode::空, "空"},
      {游戏mode::悟, "悟"},
  }};
};

namespace {

// Shaped like the game's own records: a base with its flag, a derived record that lists the base
// first, a nested record, a list of records and an enum.
struct TestSaveData {
  bool 显示Log = true;
  bool 需要存档 = false;  // never stored
  // One list serves both directions: the visitor is handed each member's name with a reference to
  // the member, and a writer puts them out in the order of these calls. A member left out here is
  // neither written nor read.
  template <class V>
  void Fields(V& v) {
    v("显示Log", 显示Log);
  }
};

// The initial values matter to reading as well: a member missing from the text keeps what the
// constructor gave it.
struct GameRecord {
  游戏mode mode{};
  int32_t 块数 = 0;
  float 时间 = 0;
  int32_t 分数 = 0;
  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("块数", 块数);
    v("时间", 时间);
    v("分数", 分数);
  }
};

// Starts at 5 of 5 rather than zero, so a test can tell a member that kept its constructor value
// from one that was cleared.
struct Players_Energy {
  int32_t 体力 = 5;
  int32_t 体力上限 = 5;
  int32_t 体力恢复累计秒 = 0;
  template <class V>
  void Fields(V& v) {
    v("体力", 体力);
    v("体力上限", 体力上限);
    v("体力恢复累计秒", 体力恢复累计秒);
  }
};

struct PlayersSaveData : TestSaveData {
  std::string FileName;
  std::string Time;
  std::string PlayerName;
  Players_Energy Energy;
  int32_t 金币 = 0;
  int32_t 钻石 = 0;
  std::vector<GameRecord> 最佳游戏记录;
  std::vector<std::string> 标签;
  template <class V>
  void Fields(V& v) {
    // This Fields hides the base's, so the base must be called by name; without it 显示Log would
    // drop out of the text. Calling it first puts the base's members at the top.
    TestSaveData::Fields(v);
    v("FileName", FileName);
    v("Time", Time);
    v("PlayerName", PlayerName);
    v("Energy", Energy);
    v("金币", 金币);
    v("钻石", 钻石);
    v("最佳游戏记录", 最佳游戏记录);
    v("标签", 标签);
  }
};

struct SettingData : TestSaveData {
  int32_t MainVolume = 100;
  int32_t MusicVolume = 100;
  bool 音乐静音 = false;
  bool 音效静音 = false;
  template <class V>
  void Fields(V& v) {
    TestSaveData::Fields(v);
    v("MainVolume", MainVolume);
    v("MusicVolume", MusicVolume);
    v("音乐静音", 音乐静音);
    v("音效静音", 音效静音);
  }
};

// Compares the float by its bits, so 0.0 and -0.0 differ and a NaN equals another with the same
// bits; plain == would say the opposite in both cases.
bool operator==(const GameRecord& a, const GameRecord& b) {
  return a.mode == b.mode && a.块数 == b.块数 && std::bit_cast<uint32_t>(a.时间) == std::bit_cast<uint32_t>(b.时间) &&
         a.分数 == b.分数;
}

// Must agree with kSampleText member for member, since tests compare the two in both directions.
// The name holds a quote, a backslash and a line break, which all need escaping in JSON.
PlayersSaveData SamplePlayer() {
  PlayersSaveData p;
  p.FileName = "20240307_180509.json";
  p.Time = "03/07/2024 18:05:09";
  p.PlayerName = "新存档 \"引号\" \\ 斜杠\n换行";
  // Filled in declaration order: 体力 4, 体力上限 5, 体力恢复累计秒 101.
  p.Energy = {4, 5, 101};
  p.金币 = 12;
  p.钻石 = -3;
  p.最佳游戏记录 = {{游戏mode::道, 40, 12.5f, 0}, {游戏mode::悟, 26, 10.0f, 7}};
  p.标签 = {"甲", "b"};
  return p;
}

const char* const kSampleText = R"({
  "显示Log": true,
  "FileName": "20240307_180509.json",
  "Time": "03/07/2024 18:05:09",
  "PlayerName": "新存档 \"引号\" \\ 斜杠\n换行",
  "Energy": {
    "体力": 4,
    "体力上限": 5,
    "体力恢复累计秒": 101
  },
  "金币": 12,
  "钻石": -3,
  "最佳游戏记录": [
    {
      "mode": 0,
      "块数": 40,
      "时间": 12.5,
      "分数": 0
    },
    {
      "mode": 2,
      "块数": 26,
      "时间": 10,
      "分数": 7
    }
  ],
  "标签": [
    "甲",
    "b"
  ]
})";

// Compares the stored members only; 需要存档 is left out because it is not part of the text. EXPECT
// rather than ASSERT lets one run show all the differences.
void ExpectSamePlayer(const PlayersSaveData& a, const PlayersSaveData& b) {
  EXPECT_EQ(a.显示Log, b.显示Log);
  EXPECT_EQ(a.FileName, b.FileName);
  EXPECT_EQ(a.Time, b.Time);
  EXPECT_EQ(a.PlayerName, b.PlayerName);
  EXPECT_EQ(a.Energy.体力, b.Energy.体力);
  EXPECT_EQ(a.Energy.体力上限, b.Energy.体力上限);
  EXPECT_EQ(a.Energy.体力恢复累计秒, b.Energy.体力恢复累计秒);
  EXPECT_EQ(a.金币, b.金币);
  EXPECT_EQ(a.钻石, b.钻石);
  EXPECT_EQ(a.最佳游戏记录, b.最佳游戏记录);
  EXPECT_EQ(a.标签, b.标签);
}

// ---- Record file form ----

TEST(JsonRecordForm, WritesIndentedTextInDeclarationOrderWithChineseAsItself) {
  const PlayersSaveData p = SamplePlayer();  // const: writing must work from a const record
  EXPECT_EQ(engine::json::ToRecordText(p), kSampleText);
}

TEST(JsonRecordForm, RoundTripsEveryKindOfField) {
  const PlayersSaveData p = SamplePlayer();
  ReadResult r;
  // The result is empty unless the read is Ok; r then says why, so it is printed if the assertion
  // fails.
  const auto back = engine::json::FromRecordText<PlayersSaveData>(engine::json::ToRecordText(p), &r);
  ASSERT_TRUE(back) << r.message;
  EXPECT_TRUE(r.IsOk());
  EXPECT_TRUE(r.message.empty());
  ExpectSamePlayer(*back, p);
  // Writing the record that was read must give the same text again, so nothing drifts over
  // repeated loads and saves.
  EXPECT_EQ(engine::json::ToRecordText(*back), kSampleText);
}

TEST(JsonRecordForm, EmptyListsAndStringsAndFreshRecord) {
  // Empty lists stay on one line as [], unlike filled ones, which put each element on its own
  // line.
  EXPECT_EQ(engine::json::ToRecordText(PlayersSaveData{}), R"({
  "显示Log": true,
  "FileName": "",
  "Time": "",
  "PlayerName": "",
  "Energy": {
    "体力": 5,
    "体力上限": 5,
    "体力恢复累计秒": 0
  },
  "金币": 0,
  "钻石": 0,
  "最佳游戏记录": [],
  "标签": []
})");
}

TEST(JsonRecordForm, ExtraMemberIgnoredMissingMemberKeepsConstructorValue) {
  SettingData s;
  // Reads into an existing record, so what the text does not set shows through as the value s was
  // built with. The unknown member holds nested lists and a null, and must be skipped whole.
  const ReadResult r = engine::json::ReadRecordText(
      R"({"音乐静音": true, "未知": {"深": [1, 2, {"x": null}]}, "MusicVolume": null})", s);
  ASSERT_TRUE(r.IsOk()) << r.message;
  EXPECT_TRUE(s.音乐静音);
  EXPECT_FALSE(s.音效静音);
  EXPECT_EQ(s.MainVolume, 100);
  EXPECT_EQ(s.MusicVolume, 100);  // null reads as "no value"
  EXPECT_TRUE(s.显示Log);

  // Nested: a partial energy object keeps the other members; a missing list stays empty.
  const auto p = engine::json::FromRecordText<PlayersSaveData>(R"({"显示Log": false, "Energy": {"体力": 2}})");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->显示Log);
  EXPECT_EQ(p->Energy.体力, 2);
  EXPECT_EQ(p->Energy.体力上限, 5);
  EXPECT_TRUE(p->最佳游戏记录.empty());
}

TEST(JsonRecordForm, ListElementsStartFresh) {
  // Elements are constructed anew, whatever the vector held before; a null element stays fresh.
  PlayersSaveData p = SamplePlayer();
  // The old list also had two records, the first with 40 and 12.5. If elements were reused, the
  // new first one would read 3 but still carry 12.5 instead of 0.
  ASSERT_TRUE(engine::json::ReadRecordText(R"({"最佳游戏记录": [{"块数": 3}, null]})", p).IsOk());
  ASSERT_EQ(p.最佳游戏记录.size(), 2u);
  EXPECT_EQ(p.最佳游戏记录[0], (GameRecord{游戏mode::道, 3, 0.0f, 0}));
  EXPECT_EQ(p.最佳游戏记录[1], GameRecord{});
  EXPECT_EQ(p.标签, (std::vector<std::string>{"甲", "b"}));  // missing: untouched
}

TEST(JsonRecordForm, EnumReadsAnyIntegerOfItsRange) {
  GameRecord g;
  ASSERT_TRUE(engine::json::ReadRecordText(R"({"mode": 7})", g).IsOk());
  EXPECT_EQ(static_cast<int32_t>(g.mode), 7);
  EXPECT_FALSE(engine::EnumIsListed(g.mode));
  ASSERT_TRUE(engine::json::ReadRecordText(R"({"mode": -1})", g).IsOk());
  EXPECT_EQ(static_cast<int32_t>(g.mode), -1);
  // 2147483648 is 2^31, one more than int32_t can hold, so this fails on range and not on being
  // unlisted.
  EXPECT_EQ(engine::json::ReadRecordText(R"({"mode": 2147483648})", g).error, ReadError::OutOfRange);
}

// One input text and the outcome expected of it. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct OutcomeCase {
  const char* name;
  // A std::string and not a char pointer, because some cases hold a NUL byte that would cut a C
  // string short.
  std::string text;
  ReadStatus status;
  ReadError error;
  // A piece the message must contain; an empty piece is found in every message, which is how the
  // Ok case passes.
  const char* messagePart;
};

class JsonReadOutcome : public ::testing::TestWithParam<OutcomeCase> {};

// Runs each text through both entry points, the one that fills a given record and the one that
// returns a new one, and requires them to agree on status and message.
TEST_P(JsonReadOutcome, ReportsTheRightKindAndLeavesTheRecordUntouchedUnlessOk) {
  const OutcomeCase& c = GetParam();
  // Starts from a filled record, so a failed read that had stored or cleared something would show.
  PlayersSaveData p = SamplePlayer();
  const ReadResult r = engine::json::ReadRecordText(c.text, p);
  EXPECT_EQ(r.status, c.status) << r.message;
  EXPECT_EQ(r.error, c.error) << r.message;
  EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
  if (!r.IsOk()) ExpectSamePlayer(p, SamplePlayer());

  // The typed form gives no record exactly when the read is not Ok.
  ReadResult r2;
  const auto typed = engine::json::FromRecordText<PlayersSaveData>(c.text, &r2);
  EXPECT_EQ(typed.has_value(), r.IsOk());
  EXPECT_EQ(r2.status, r.status);
  EXPECT_EQ(r2.message, r.message);
}

// The lengths given with the NUL cases are needed because the literal would otherwise end at the
// NUL. In NulThenGarbage the object takes 13 bytes, six of them for the two Chinese characters, so
// the NUL is at offset 13; with 7 letters after it that makes 21. The integer limits are missed by
// one on each side, and 1e39 lies above the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadOutcome,
    ::testing::Values(
        OutcomeCase{"Empty", "", ReadStatus::NoRecord, ReadError::None, "empty"},
        OutcomeCase{"Blank", " \r\n\t ", ReadStatus::NoRecord, ReadError::None, "empty"},
        OutcomeCase{"BomOnly", "\xEF\xBB\xBF", ReadStatus::NoRecord, ReadError::None, "empty"},
        OutcomeCase{"Null", " null ", ReadStatus::NoRecord, ReadError::None, "null"},
        OutcomeCase{"NotJson", "存档 not json", ReadStatus::Failed, ReadError::Syntax, "parse error"},
        OutcomeCase{"Truncated", R"({"金币": 1,)", ReadStatus::Failed, ReadError::Syntax, "parse error"},
        OutcomeCase{"TrailingGarbage", R"({"金币": 1} x)", ReadStatus::Failed, ReadError::Syntax, "parse error"},
        OutcomeCase{"Comment", "{} // note", ReadStatus::Failed, ReadError::Syntax, "parse error"},
        OutcomeCase{"NulThenGarbage", std::string("{\"金币\": 1}\0garbage", 21), ReadStatus::Failed, ReadError::Syntax,
                    "NUL byte at byte 13"},
        OutcomeCase{"NulInString", std::string("{\"PlayerName\": \"a\0b\"}", 21), ReadStatus::Failed, ReadError::Syntax,
                    "NUL byte"},
        OutcomeCase{"TopLevelArray", "[1, 2]", ReadStatus::Failed, ReadError::WrongType, "expected an object"},
        OutcomeCase{"TopLevelNumber", "42", ReadStatus::Failed, ReadError::WrongType, "expected an object"},
        OutcomeCase{"StringForInt", R"({"金币": "7"})", ReadStatus::Failed, ReadError::WrongType,
                    "member \"金币\": expected an integer, found a string"},
        OutcomeCase{"FractionForInt", R"({"金币": 1.5})", ReadStatus::Failed, ReadError::WrongType, "金币"},
        OutcomeCase{"IntTooLarge", R"({"金币": 2147483648})", ReadStatus::Failed, ReadError::OutOfRange, "金币"},
        OutcomeCase{"IntTooSmall", R"({"金币": -2147483649})", ReadStatus::Failed, ReadError::OutOfRange, "金币"},
        OutcomeCase{"FloatOverflow", R"({"最佳游戏记录": [{"时间": 1e39}]})", ReadStatus::Failed, ReadError::OutOfRange,
                    "overflow"},
        OutcomeCase{"BoolForString", R"({"FileName": true})", ReadStatus::Failed, ReadError::WrongType, "FileName"},
        OutcomeCase{"IntForBool", R"({"显示Log": 1})", ReadStatus::Failed, ReadError::WrongType, "a boolean"},
        OutcomeCase{"ArrayForRecord", R"({"Energy": [5]})", ReadStatus::Failed, ReadError::WrongType,
                    "member \"Energy\": expected an object, found an array"},
        OutcomeCase{"ObjectForList", R"({"最佳游戏记录": {}})", ReadStatus::Failed, ReadError::WrongType,
                    "expected an array"},
        // The check runs over the whole record first, so a late failure stores nothing early.
        OutcomeCase{"DeepPath", R"({"金币": 99, "最佳游戏记录": [{}, {"时间": "快"}]})", ReadStatus::Failed,
                    ReadError::WrongType, "member \"最佳游戏记录[1].时间\": expected a number"},
        OutcomeCase{"InvalidUtf8", "{\"PlayerName\": \"\xE5\xAD\"}", ReadStatus::Failed, ReadError::Encoding, "UTF-8"},
        OutcomeCase{"WithBom", "\xEF\xBB\xBF{\"金币\": 1}", ReadStatus::Ok, ReadError::None, ""}),
    [](const ::testing::TestParamInfo<OutcomeCase>& i) { return std::string(i.param.name); });

// JSON leaves repeated names open, so the choice is pinned here: the later 2 replaces the 1.
TEST(JsonRecordForm, DuplicateMemberLastOneWins) {
  PlayersSaveData p;
  ASSERT_TRUE(engine::json::ReadRecordText(R"({"金币": 1, "金币": 2})", p).IsOk());
  EXPECT_EQ(p.金币, 2);
}

// ---- Floats ----

class JsonFloat : public ::testing::TestWithParam<float> {};

// Checks each value twice over: that the text is the shortest one that still identifies the float,
// and that it reads back to the same bits. The value 16777217 is 2^24 + 1, which a float cannot
// hold, so it is stored and written as 16777216.
TEST_P(JsonFloat, RoundTripsBitExactlyWithShortestText) {
  GameRecord g;
  g.时间 = GetParam();
  const std::string text = engine::json::ToRecordText(g);

  char shortest[32];
  // Without a precision, to_chars gives the shortest digits that read back to the same float,
  // which serves as an independent expected value.
  const auto end = std::to_chars(shortest, shortest + sizeof shortest, g.时间).ptr;
  // Negative zero keeps a fraction so that it is not read as the integer 0.
  const std::string digits = std::signbit(g.时间) && g.时间 == 0 ? "-0.0" : std::string(shortest, end);
  // The comma and line break pin the end of the number; without them 0.1 would also be found in
  // 0.10000001. They are there because 分数 follows 时间.
  EXPECT_NE(text.find("\"时间\": " + digits + ",\n"), std::string::npos) << text;

  const auto back = engine::json::FromRecordText<GameRecord>(text);
  ASSERT_TRUE(back);
  // Compared as bits because -0.0f == 0.0f is true, so a lost sign would go unnoticed.
  EXPECT_EQ(std::bit_cast<uint32_t>(back->时间), std::bit_cast<uint32_t>(g.时间)) << text;
  // The compact form reads back the same way.
  const auto compact = engine::json::FromCompactText<GameRecord>(engine::json::ToCompactText(g));
  ASSERT_TRUE(compact);
  EXPECT_EQ(std::bit_cast<uint32_t>(compact->时间), std::bit_cast<uint32_t>(g.时间));
}

// 7.038531e-26 is the float whose shortest text comes back as its neighbour when read through double.
INSTANTIATE_TEST_SUITE_P(Values, JsonFloat,
                         ::testing::Values(0.1f, 1e-7f, 3.4e38f, 100.0f, 12.5f, -0.0f, 0.0f, 16777217.0f,
                                           std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                           7.038531e-26f, 0.30000001f, 1.0f / 3.0f));

TEST(JsonFloatText, IsShort) {
  // The text is a whole record, so the searches below use the comma that follows the number, and
  // mostly the colon before it, to match the complete value.
  const auto text = [](float f) {
    GameRecord g;
    g.时间 = f;
    return engine::json::ToCompactText(g);
  };
  EXPECT_NE(text(0.1f).find("0.1,"), std::string::npos);
  EXPECT_NE(text(100.0f).find(":100,"), std::string::npos);
  EXPECT_NE(text(1e-7f).find(":1e-07,"), std::string::npos);
  EXPECT_NE(text(3.4e38f).find(":3.4e+38,"), std::string::npos);
}

// JSON has no way to write NaN or infinity. Null takes their place, and since null reads as "no
// value", the reader's own value stays.
TEST(JsonFloatText, NonFiniteIsWrittenAsNullAndReadsAsMissing) {
  GameRecord g;
  g.时间 = std::numeric_limits<float>::quiet_NaN();
  const std::string text = engine::json::ToRecordText(g);
  EXPECT_NE(text.find("\"时间\": null"), std::string::npos);
  GameRecord back;
  // A value other than the constructor's 0, to tell "left alone" from "reset".
  back.时间 = 4.0f;
  ASSERT_TRUE(engine::json::ReadRecordText(text, back).IsOk());
  EXPECT_EQ(back.时间, 4.0f);
}

// The writer puts out whole floats without a fraction, as in 12, so the reader has to accept an
// integer where a float is stored.
TEST(JsonFloatText, IntegersReadIntoFloats) {
  const auto g = engine::json::FromRecordText<GameRecord>(R"({"时间": 12, "分数": 3})");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->时间, 12.0f);
}

// ---- Hostile input ----

TEST(JsonBadInput, HugeTextIsRefusedQuickly) {
  std::string text = "{\"PlayerName\": \"";
  // The text is well-formed JSON of just over 10 MiB, so its size is the only ground for refusing
  // it.
  text.append(10 * 1024 * 1024, 'a');
  text += "\"}";
  PlayersSaveData p;
  const ReadResult r = engine::json::ReadRecordText(text, p);
  EXPECT_EQ(r.error, ReadError::TooLarge) << r.message;
  EXPECT_TRUE(p.PlayerName.empty());
}

TEST(JsonBadInput, LargeTextUnderTheLimitParses) {
  std::vector<int32_t> values(300000);
  // The last products pass the int32_t limit (271182 * 7919 is 2147490258) and wrap to negative
  // numbers, so the list holds both signs.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i * 7919);
  const std::string text = engine::json::ToCompactText(values);
  // Makes sure the text is big enough for the test to mean something.
  ASSERT_GT(text.size(), 2'000'000u);
  const auto back = engine::json::FromCompactText<std::vector<int32_t>>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, values);
}

// A parser that calls itself for each level could run out of stack on 100000 levels, so depth has
// to be caught by its own check and reported as TooDeep.
TEST(JsonBadInput, DeepNestingIsRefusedWithoutRecursion) {
  // Arrays and objects are both tried, as each opens a level in its own way.
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    text += "1";
    for (int i = 0; i < 100000; ++i) text += open[0] == '[' ? "]" : "}";
    PlayersSaveData p;
    const ReadResult r = engine::json::ReadRecordText(text, p);
    EXPECT_EQ(r.error, ReadError::TooDeep) << r.message;
    // Unclosed, too.
    EXPECT_EQ(engine::json::ReadRecordText(text.substr(0, 100000 * std::strlen(open)), p).error, ReadError::TooDeep);
  }
  // Brackets inside strings are text, not nesting.
  std::string name(100000, '[');
  const auto p = engine::json::FromRecordText<PlayersSaveData>("{\"PlayerName\": \"" + name + "\"}");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PlayerName, name);
  // Nesting within the limit in an ignored member is fine.
  std::string deep = "{\"x\": " + std::string(500, '[') + std::string(500, ']') + "}";
  // The outer object and 500 arrays make 501 levels, inside a member the record does not know.
  EXPECT_TRUE(engine::json::FromRecordText<PlayersSaveData>(deep));
}

TEST(JsonBadInput, InvalidUtf8IsAnEncodingError) {
  const std::vector<std::string> bad = {
      "\xFF",                                  // never valid
      "{\"FileName\": \"\xC0\x80\"}",          // overlong NUL
      "{\"FileName\": \"\xED\xA0\x80\"}",      // an encoded surrogate
      "{\"FileName\": \"\xF4\x90\x80\x80\"}",  // above U+10FFFF
      "{\"FileName\": \"\xE4\xB8\"}",          // cut short
      "{\"\x80\": 1}",                         // stray continuation byte in a name
      "{\"FileName\": \"\\\xE4\xB8\"}",        // cut short after a backslash
  };
  for (const std::string& text : bad) {
    PlayersSaveData p;
    const ReadResult r = engine::json::ReadRecordText(text, p);
    // Some of these, such as the lone \xFF, are not JSON either; the encoding error has to win
    // over the syntax error.
    EXPECT_EQ(r.error, ReadError::Encoding) << r.message;
    EXPECT_NE(r.message.find("UTF-8"), std::string::npos);
  }
}

TEST(JsonBadInput, EveryTruncationOfARecordIsAnErrorOrAValue) {
  const std::string text = kSampleText;
  // The outer object closes with the very last byte, so no shorter piece is a complete value: only
  // length 0 and the full length avoid an error.
  for (std::size_t n = 0; n <= text.size(); ++n) {
    PlayersSaveData p;
    const ReadResult r = engine::json::ReadRecordText(std::string_view(text).substr(0, n), p);
    if (n == 0) {
      EXPECT_TRUE(r.IsNoRecord());
    } else if (n == text.size()) {
      EXPECT_TRUE(r.IsOk()) << r.message;
    } else {
      // Cut inside a multi-byte character it is an encoding error, elsewhere a syntax error.
      EXPECT_TRUE(r.IsFailed()) << n;
      EXPECT_TRUE(r.error == ReadError::Syntax || r.error == ReadError::Encoding) << n << " " << r.message;
      EXPECT_FALSE(r.message.empty());
      // The record was fresh before the read, so it must still equal a fresh one, even when the
      // piece already held complete members.
      ExpectSamePlayer(p, PlayersSaveData{});
    }
  }
}

TEST(JsonBadInput, InvalidUtf8InAStringIsWrittenAsReplacement) {
  PlayersSaveData p;
  // The literal is split because b is a hex digit: written together, \xFFb would be taken as one
  // escape.
  p.PlayerName =
      "a\xFF"
      "b\xE4\xB8";
  const std::string text = engine::json::ToRecordText(p);
  const auto back = engine::json::FromRecordText<PlayersSaveData>(text);
  ASSERT_TRUE(back);
  // EF BF BD is U+FFFD in UTF-8. The cut character E4 B8 gives two of them, one for each stray
  // byte, and the b between stays.
  EXPECT_EQ(back->PlayerName,
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  const auto compact = engine::json::ToCompactText(p.PlayerName);
  EXPECT_EQ(compact, R"("a\ufffdb\ufffd\ufffd")");
}

// ---- Compact form and the unescape step ----

TEST(JsonCompact, ArchiveListEscapesThenUnescapesToPlainText) {
  const std::vector<std::string> names = {"a", "存档"};
  const std::string compact = engine::json::ToCompactText(names);
  EXPECT_EQ(compact, R"(["a","\u5b58\u6863"])");
  // The unescape step works on the finished text, leaving quotes, commas and brackets as they are,
  // so the result is still JSON.
  EXPECT_EQ(engine::json::UnescapeUnicode(compact), R"(["a","存档"])");
  EXPECT_EQ(engine::json::ToCompactText(std::vector<std::string>{}), "[]");
}

TEST(JsonCompact, RecordIsCompactWithEscapedNames) {
  const GameRecord g{游戏mode::空, 30, 20.5f, 1};
  const std::string compact = engine::json::ToCompactText(g);
  // Member names are escaped like string values, while mode is plain ASCII and stays readable.
  EXPECT_EQ(compact, R"({"mode":1,"\u5757\u6570":30,"\u65f6\u95f4":20.5,"\u5206\u6570":1})");
  EXPECT_EQ(engine::json::UnescapeUnicode(compact), R"({"mode":1,"块数":30,"时间":20.5,"分数":1})");
  // Both the escaped text and the unescaped one read back.
  for (const std::string& text : {compact, engine::json::UnescapeUnicode(compact)}) {
    const auto back = engine::json::FromCompactText<GameRecord>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, g);
  }
  // The second record is a fresh one, so zeros are written out too and come back as values, not as
  // missing members.
  const std::vector<GameRecord> list = {g, GameRecord{}};
  const auto back = engine::json::FromCompactText<std::vector<GameRecord>>(
      engine::json::UnescapeUnicode(engine::json::ToCompactText(list)));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);
}

TEST(JsonCompact, AstralCharacterBecomesASurrogatePairAndBack) {
  const std::string compact = engine::json::ToCompactText(std::string("😀"));
  // U+1F600 does not fit four hex digits. Less 0x10000 it is 0xF600: the upper ten bits, 0x3D,
  // give d83d and the lower ten, 0x200, give de00.
  EXPECT_EQ(compact, R"("\ud83d\ude00")");
  EXPECT_EQ(engine::json::UnescapeUnicode(compact), "\"😀\"");
}

struct UnescapeCase {
  const char* in;
  const char* out;
};

class JsonUnescape : public ::testing::TestWithParam<UnescapeCase> {};

// Input and output are both raw JSON text, compared without any parsing, so a case need not be a
// complete JSON value.
TEST_P(JsonUnescape, FollowsTheRule) { EXPECT_EQ(engine::json::UnescapeUnicode(GetParam().in), GetParam().out); }

// Escapes for a quote, a backslash or a control character stay escaped, since the bare character
// would end or break the string around it. Backslashes are taken in pairs from the left: after two
// of them, u4e2d is plain text, while a third one starts a real escape. Half a surrogate pair
// becomes U+FFFD, and what follows it is still decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonUnescape,
    ::testing::Values(UnescapeCase{R"("\U4E2D")", "\"中\""},              // upper-case U and digits
                      UnescapeCase{R"("\u4e2D\U4e2d")", "\"中中\""},      // mixed case
                      UnescapeCase{R"("\uD83D\uDE00")", "\"😀\""},         // pair re-joined
                      UnescapeCase{R"("\UD83D\ude00")", "\"😀\""},         // pair in mixed case
                      UnescapeCase{R"("\ud83d")", "\"\xEF\xBF\xBD\""},    // lone high
                      UnescapeCase{R"("\ude00x")", "\"\xEF\xBF\xBDx\""},  // lone low
                      UnescapeCase{R"("\ud83d\u0041")",
                                   "\"\xEF\xBF\xBD"
                                   "A\""},                                 // high, then no low
                      UnescapeCase{R"("\u0041\u00e9")", "\"A\xC3\xA9\""},  // ASCII and two-byte
                      UnescapeCase{R"("\\u4e2d")", R"("\\u4e2d")"},        // escaped backslash: text
                      UnescapeCase{R"("\\\u4e2d")", R"("\\中")"},          // a backslash, then an escape
                      UnescapeCase{R"("\u0022\u005C\u0001\u001f")", R"("\u0022\u005C\u0001\u001f")"},
                      UnescapeCase{R"("\u4e2")", R"("\u4e2")"},  // too short: left alone
                      UnescapeCase{R"(\n\t\")", R"(\n\t\")"}, UnescapeCase{"", ""},
                      UnescapeCase{"plain 中文", "plain 中文"}),
    [](const ::testing::TestParamInfo<UnescapeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(JsonCompact, AwkwardStringsSurviveWriteUnescapeRead) {
  // The second text holds a real backslash before u4e2d. It is written with the backslash doubled,
  // and the unescape step must not turn it into a character, or the text would come back changed.
  const std::vector<std::string> texts = {"quote \" backslash \\ slash /", "literal \\u4e2d and \\U0041",
                                          "ctrl \x01\x1f\b\f\n\r\t end", "中文😀é", ""};
  const std::string written = engine::json::UnescapeUnicode(engine::json::ToCompactText(texts));
  // Shows that the characters were really unescaped; the round trip alone would succeed with the
  // escapes left in.
  EXPECT_NE(written.find("中文😀é"), std::string::npos) << written;
  ReadResult r;
  const auto back = engine::json::FromCompactText<std::vector<std::string>>(written, &r);
  ASSERT_TRUE(back) << r.message << "\n" << written;
  EXPECT_EQ(*back, texts);
}

TEST(JsonCompact, ReadingListsReportsOutcomes) {
  ReadResult r;
  auto list = engine::json::FromCompactText<std::vector<std::string>>(R"(["a","存档",""])", &r);
  ASSERT_TRUE(list) << r.message;
  EXPECT_EQ(*list, (std::vector<std::string>{"a", "存档", ""}));

  // The good list from before is replaced by an empty result, and r is overwritten as well; the
  // same r is reused for the calls that follow.
  list = engine::json::FromCompactText<std::vector<std::string>>(R"(["a", 1])", &r);
  EXPECT_FALSE(list);
  EXPECT_EQ(r.error, ReadError::WrongType);
  // With a list at the top there is no member name, so the path is just the index, counted from 0.
  EXPECT_EQ(r.message, "member \"[1]\": expected a string, found an integer");

  // A null or an empty text counts as no record here too, apart from failure, though neither gives
  // a list.
  EXPECT_FALSE((engine::json::FromCompactText<std::vector<std::string>>("null", &r)));
  EXPECT_TRUE(r.IsNoRecord());
  EXPECT_FALSE((engine::json::FromCompactText<std::vector<std::string>>("", &r)));
  EXPECT_TRUE(r.IsNoRecord());
  EXPECT_FALSE((engine::json::FromCompactText<std::vector<std::string>>(R"({"a": 1})", &r)));
  EXPECT_EQ(r.error, ReadError::WrongType);
  EXPECT_FALSE((engine::json::FromCompactText<std::vector<std::string>>("[\"a\"", &r)));
  EXPECT_EQ(r.error, ReadError::Syntax);

  std::vector<std::string> keep = {"x"};
  // A failed read must leave the caller's list alone, neither emptied nor partly filled.
  EXPECT_TRUE(engine::json::ReadCompactText("[1]", keep).IsFailed());
  EXPECT_EQ(keep, (std::vector<std::string>{"x"}));
}

}  // namespace
