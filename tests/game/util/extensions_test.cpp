// The extension helpers: strings, enums, lists, colours, transforms, switches, box corners and
// the UI helpers (click-outside test, hover test, cover fit, text lines, forced layout).
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/pixel/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/UI.h"
#include "game/common/GameTypes.h"
#include "game/util/BoolExtensions.h"
#include "game/util/BoxAreaExtensions.h"
#include "game/util/CanvasExtensions.h"
#include "game/util/CheckOffExtensions.h"
#include "game/util/ColorExtensions.h"
#include "game/util/EnumExtensions.h"
#include "game/util/ImageExtensions.h"
#include "game/util/LayoutExtensions.h"
#include "game/util/ListExtensions.h"
#include "game/util/NumberFormat.h"
#include "game/util/ObjectExtensions.h"
#include "game/util/RectangleExtensions.h"
#include "game/util/StringExtensions.h"
#include "game/util/TextExtensions.h"
#include "game/util/TransformExtensions.h"

using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// Enums for the enum helpers: declared out of numeric order, one without a description, and one
// with two members sharing a number.
enum class Fruit { Pear = 5, Apple = 1, Fig = 3 };
template <>
struct engine::EnumTraits<Fruit> {
  // Fields are value, name and description. Fig leaves out the last, which GetDescription covers
  // by falling back to the name.
  static constexpr std::array<EnumMember<Fruit>, 3> members{{
      {Fruit::Pear, "Pear", "梨"},
      {Fruit::Apple, "Apple", "苹果"},
      {Fruit::Fig, "Fig"},
  }};
};

// B and AlsoB are the same value, so a map keyed by number cannot hold both; the ToDictionary test
// relies on this.
enum class Twin { A = 0, B = 1, AlsoB = 1 };
template <>
struct engine::EnumTraits<Twin> {
  static constexpr std::array<EnumMember<Twin>, 3> members{{
      {Twin::A, "A"},
      {Twin::B, "B"},
      {Twin::AlsoB, "AlsoB"},
  }};
};

namespace {

// The time passed to world.Step; one call runs one frame.
constexpr float kFrame = 1.0f / 60.0f;

// The tolerance is far below one 8-bit step (1/255 ≈ 0.004), so a channel that is off by one still
// fails.
void ExpectColor(Color c, Color want) {
  EXPECT_NEAR(c.r, want.r, 1e-5f);
  EXPECT_NEAR(c.g, want.g, 1e-5f);
  EXPECT_NEAR(c.b, want.b, 1e-5f);
  EXPECT_NEAR(c.a, want.a, 1e-5f);
}

// The default tolerance leaves room for the sine and cosine error of rotated points in float.
void ExpectVec(Vec3 v, Vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(v.x, want.x, eps);
  EXPECT_NEAR(v.y, want.y, eps);
  EXPECT_NEAR(v.z, want.z, eps);
}

// ---------------------------------------------------------------------------------------------
// Strings

TEST(StringExtensionsTest, ReplaceColorAdvanced) {
  struct Case {
    const char* text;
    const char* marker;
    // Matters only when a line holds an odd number of markers: true pairs from the left, false
    // from the right.
    bool multiple;
    const char* want;
  };
  // In the row "#a\n#b#" the first marker has no partner on its line, so the pair starts at the
  // second. In "#a#\nb#", read from the right, the last marker is passed over in the same way.
  const Case cases[] = {
      {"#+5#", "#", true, "<color=#FCD693>+5</color>"},
      {"得分 #+5# 分", "#", true, "得分 <color=#FCD693>+5</color> 分"},
      {"#a# and #b#", "#", true, "<color=#FCD693>a</color> and <color=#FCD693>b</color>"},
      {"#a# and #b#", "#", false, "<color=#FCD693>a</color> and <color=#FCD693>b</color>"},
      // An odd marker count pairs from the left or from the right.
      {"#a#b#", "#", true, "<color=#FCD693>a</color>b#"},
      {"#a#b#", "#", false, "#a<color=#FCD693>b</color>"},
      // A lone marker, or none, changes nothing.
      {"only # one", "#", true, "only # one"},
      {"only # one", "#", false, "only # one"},
      {"plain", "#", true, "plain"},
      // Markers are literal text, not pattern syntax; an empty passage still gets its tag.
      {"x.*y.*z", ".*", true, "x<color=#FCD693>y</color>z"},
      {"[[]]", "[", true, "<color=#FCD693></color>]]"},
      {"**bold** and **more**", "**", true, "<color=#FCD693>bold</color> and <color=#FCD693>more</color>"},
      // A passage never spans a line feed.
      {"#a\nb#", "#", true, "#a\nb#"},
      {"#a\n#b#", "#", true, "#a\n<color=#FCD693>b</color>"},
      {"#a#\nb#", "#", false, "<color=#FCD693>a</color>\nb#"},
      // Empty text or marker: unchanged.
      {"", "#", true, ""},
      {"#a#", "", true, "#a#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.marker + (c.multiple ? " left" : " right"));
    EXPECT_EQ(StringExtensions::ReplaceColorAdvanced(c.text, c.marker, "#FCD693", c.multiple), c.want);
  }
  // The defaults are the marker # and the colour #FCD693.
  EXPECT_EQ(StringExtensions::ReplaceColorAdvanced("#+5#"), "<color=#FCD693>+5</color>");
}

TEST(StringExtensionsTest, ReplaceColorWithAColourWritesUpperCaseHexWithoutAlpha) {
  // The alpha of 0.5 leaves no trace: the tag has six hex digits.
  EXPECT_EQ(StringExtensions::ReplaceColorAdvanced("#+5 分数#", "#", Color(0, 1, 0, 0.5f)),
            "<color=#00FF00>+5 分数</color>");
  EXPECT_EQ(StringExtensions::ReplaceColorAdvanced("#-3#", "#", Color::FromRGBA8(0xAB, 0x0C, 0xFE)),
            "<color=#AB0CFE>-3</color>");
  // The pairing flag works in the Color form too; false pairs from the right.
  EXPECT_EQ(StringExtensions::ReplaceColorAdvanced("#a#b#", "#", Color::red(), false), "#a<color=#FF0000>b</color>");
}

TEST(StringExtensionsTest, ReplaceMultipleColorsAppliesEachPairInOrder) {
  // The order matters. A written tag contains a # of its own, so if "@" came first, the later "#"
  // pass would find the # of "#FF0000" and pair it as a marker.
  const std::vector<std::pair<std::string, std::string>> pairs{{"#", "#00FF00"}, {"@", "#FF0000"}};
  EXPECT_EQ(StringExtensions::ReplaceMultipleColors("#up# @down@ #x#y#", pairs),
            "<color=#00FF00>up</color> <color=#FF0000>down</color> <color=#00FF00>x</color>y#");
}

TEST(NumberFormatTest, N0GroupsThreeDigitsWithCommasWhateverTheLocale) {
  // A locale with its own separators must change nothing.
  const char* before = std::setlocale(LC_ALL, nullptr);
  // setlocale may reuse the memory behind the returned pointer on its next call, so the name is
  // copied before the locale changes.
  const std::string saved = before ? before : "C";
  // If this locale is not installed, the call returns null and leaves the locale as it was; the
  // checks then run under the starting one.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // −100 checks that no comma follows the sign when the digits fill whole groups. The 64-bit
  // minimum has no positive counterpart in its own type, so it cannot be formatted by plain
  // negation.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-100, "-100"},
      {std::numeric_limits<std::int32_t>::max(), "2,147,483,647"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(NumberFormat::N0(v), text) << v;
  // The locale belongs to the whole process and would leak into later tests. The loop uses EXPECT,
  // not ASSERT, so a failed row still reaches this line.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(StringExtensionsTest, ParsePatternGroups) {
  using V = std::vector<std::string>;
  // The empty pair at the end yields no entry.
  EXPECT_EQ(StringExtensions::ParsePatternGroups("a(b)c(d e)()"), (V{"b", "d e"}));
  // A group runs from an open bracket to the next closing one without nesting, so the inner
  // bracket becomes part of the text. An unclosed bracket, as in the next check, gives nothing.
  EXPECT_EQ(StringExtensions::ParsePatternGroups("((x)"), (V{"(x"}));
  EXPECT_EQ(StringExtensions::ParsePatternGroups("(open"), V{});
  // Unlike a coloured passage, a group may contain a line feed.
  EXPECT_EQ(StringExtensions::ParsePatternGroups("(道)(空\n悟)"), (V{"道", "空\n悟"}));
}

TEST(StringExtensionsTest, JoinAndJoinLineBreak) {
  EXPECT_EQ(StringExtensions::Join(std::vector<int>{1, 2, 3}), "1,2,3");
  // Floats are written in short form, without padded zeros: 2.f gives "2" and 0.1f gives "0.1".
  EXPECT_EQ(StringExtensions::Join(std::array<float, 3>{1.5f, 2.f, 0.1f}, " | "), "1.5 | 2 | 0.1");
  EXPECT_EQ(StringExtensions::Join(std::vector<std::string>{"道", "空", "悟"}, "、"), "道、空、悟");
  EXPECT_EQ(StringExtensions::Join({-1, 0}), "-1,0");
  EXPECT_EQ(StringExtensions::Join(std::vector<int>{}), "");
  EXPECT_EQ(StringExtensions::Join(std::vector<std::string>{"a"}), "a");
  // An empty element still gets its separators, so line positions are kept.
  EXPECT_EQ(StringExtensions::JoinLineBreak(std::vector<std::string>{"a", "", "b"}), "a\n\nb");
  EXPECT_EQ(StringExtensions::JoinLineBreak(std::vector<std::string>{}), "");
}

// ---------------------------------------------------------------------------------------------
// Enums

TEST(EnumExtensionsTest, DescriptionCountAndNext) {
  EXPECT_EQ(EnumExtensions::GetDescription(Fruit::Pear), "梨");
  EXPECT_EQ(EnumExtensions::GetDescription(Fruit::Fig), "Fig");  // no description: the name
  // A number without a member is described by its digits.
  EXPECT_EQ(EnumExtensions::GetDescription(static_cast<Fruit>(9)), "9");
  // The modes declare none: each is described by its own name, as the lobby and the HUD show it.
  EXPECT_EQ(EnumExtensions::GetDescription(游戏mode::道), "道");
  EXPECT_EQ(EnumExtensions::GetDescription(游戏mode::空), "空");
  EXPECT_EQ(EnumExtensions::GetDescription(游戏mode::悟), "悟");
  // The argument supplies the enum type; the answer is the number of declared members.
  EXPECT_EQ(EnumExtensions::GetCount(Fruit::Fig), 3);

  // Ascending numbers, not declaration order: Apple(1) → Fig(3) → Pear(5) → Apple.
  EXPECT_EQ(EnumExtensions::Next(Fruit::Apple), Fruit::Fig);
  EXPECT_EQ(EnumExtensions::Next(Fruit::Fig), Fruit::Pear);
  EXPECT_EQ(EnumExtensions::Next(Fruit::Pear), Fruit::Apple);
  EXPECT_EQ(EnumExtensions::Next(static_cast<Fruit>(4)), Fruit::Apple);  // undeclared: the first
}

TEST(EnumExtensionsTest, ToInt32) {
  EXPECT_EQ(EnumExtensions::ToInt32(42), 42);
  // Integers too wide for the result keep their low 32 bits and so can change sign, while floating
  // values are held at the limits further down.
  EXPECT_EQ(EnumExtensions::ToInt32(0xFFFFFFFFu), -1);
  EXPECT_EQ(EnumExtensions::ToInt32(int64_t{0x100000007}), 7);  // low 32 bits
  EXPECT_EQ(EnumExtensions::ToInt32(int64_t{-2}), -2);
  EXPECT_EQ(EnumExtensions::ToInt32(int16_t{-300}), -300);
  // Narrow types keep their value: an unsigned 65535 is not read as −1, and a negative int8_t
  // stays negative.
  EXPECT_EQ(EnumExtensions::ToInt32(uint16_t{65535}), 65535);
  EXPECT_EQ(EnumExtensions::ToInt32(uint8_t{200}), 200);
  EXPECT_EQ(EnumExtensions::ToInt32(int8_t{-5}), -5);
  // The fraction is dropped towards zero, so −2.9 gives −2, not −3.
  EXPECT_EQ(EnumExtensions::ToInt32(2.9f), 2);
  EXPECT_EQ(EnumExtensions::ToInt32(-2.9), -2);
  // A plain cast of a floating value that does not fit is undefined in C++, so the expected
  // limits, and 0 for NaN, need a check before the conversion.
  EXPECT_EQ(EnumExtensions::ToInt32(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(EnumExtensions::ToInt32(-1e12f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(EnumExtensions::ToInt32(std::nan("")), 0);
  EXPECT_EQ(EnumExtensions::ToInt32(Fruit::Pear), 5);
  EXPECT_EQ(EnumExtensions::ToInt32(true), 1);
  // An empty optional and a null pointer count as 0; a filled optional converts like its content.
  EXPECT_EQ(EnumExtensions::ToInt32(std::optional<int>{}), 0);
  EXPECT_EQ(EnumExtensions::ToInt32(std::optional<Fruit>{Fruit::Fig}), 3);
  EXPECT_EQ(EnumExtensions::ToInt32(nullptr), 0);
}

TEST(EnumExtensionsTest, ToDictionaryMapsNumbersAndRefusesSharedNumbers) {
  const std::map<int32_t, Fruit> want{{1, Fruit::Apple}, {3, Fruit::Fig}, {5, Fruit::Pear}};
  EXPECT_EQ(EnumExtensions::ToDictionary<Fruit>(), want);
  // Two members with the number 1 make it throw instead of silently keeping one of them.
  EXPECT_THROW(EnumExtensions::ToDictionary<Twin>(), std::invalid_argument);
}

// ---------------------------------------------------------------------------------------------
// Lists

struct Group {
  std::string key;
  std::vector<int> items;
};

TEST(ListExtensionsTest, AddListAndAddRepeat) {
  const std::vector<int> a{1, 2}, b{3};
  // The result is a new list; neither source changes.
  EXPECT_EQ(ListExtensions::AddList(a, b), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a, (std::vector<int>{1, 2}));

  std::vector<Group> groups{{"x", {1}}, {"y", {2}}, {"x", {9}}};
  auto key = [](const Group& g) { return g.key; };
  // The explicit reference return matters: without it the lambda would return a copy, and the new
  // items would be appended to that and lost.
  auto items = [](Group& g) -> std::vector<int>& { return g.items; };
  // Merging appends the items without removing duplicates, and the later "x" at index 2 keeps its
  // {9}.
  ListExtensions::AddRepeat(groups, Group{"x", {3, 4}}, key, items);  // first "x" only
  ListExtensions::AddRepeat(groups, Group{"z", {5}}, key, items);     // new key: appended
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].items, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(groups[2].items, (std::vector<int>{9}));
  EXPECT_EQ(groups[3].key, "z");

  // The other form compares the existing element with the new one. "yy" matches "y" by first
  // letter, so its item joins group 1 and no group is added.
  auto sameFirstLetter = [](const Group& e, const Group& n) { return e.key[0] == n.key[0]; };
  ListExtensions::AddRepeat(groups, Group{"yy", {6}}, sameFirstLetter, items);
  EXPECT_EQ(groups[1].items, (std::vector<int>{2, 6}));
  EXPECT_EQ(groups.size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(ColorExtensionsTest, ToColorParsesHexAndNames) {
  engine::ScopedLogCapture log;
  // Keeps the errors provoked below out of the test output; the capture still receives them.
  engine::Log::SetConsoleEnabled(false);
  struct Case {
    const char* text;
    Color want;
  };
  // Short forms double each digit: #0f08 is 00 FF 00 88. Letter case does not matter in hex digits
  // or names. Without alpha digits the colour is opaque.
  const Case cases[] = {
      {"#F00", Color(1, 0, 0, 1)},
      {"#0f08", Color::FromRGBA8(0, 255, 0, 0x88)},
      {"#FCD693", Color::FromRGBA8(0xFC, 0xD6, 0x93)},
      {"#fcd69380", Color::FromRGBA8(0xFC, 0xD6, 0x93, 0x80)},
      {"red", Color(1, 0, 0, 1)},
      {"Orange", Color::FromRGBA8(0xFF, 0xA5, 0x00)},
      {"grey", Color::FromRGBA8(0x80, 0x80, 0x80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectColor(ColorExtensions::ToColor(c.text), c.want);
  }
  EXPECT_TRUE(log->Texts(LogLevel::Error).empty());

  // The bad inputs cover wrong lengths, a non-hex digit, hex without its #, empty text and a name
  // with extra letters. They all fall back to white and log one error.
  for (const char* bad : {"#12", "#12345", "#GG0000", "FF0000", "", "reddish"}) {
    SCOPED_TRACE(bad);
    // Emptied for each input, so the comparison below sees just that input's message.
    log->Clear();
    ExpectColor(ColorExtensions::ToColor(bad), Color::white());
    EXPECT_EQ(log->Texts(LogLevel::Error), (std::vector<std::string>{std::string("Invalid color string: ") + bad}));
  }
}

TEST(ColorExtensionsTest, SetAAndBatteryRamp) {
  ExpectColor(ColorExtensions::SetA(Color(0.1f, 0.2f, 0.3f, 1), 0.25f), Color(0.1f, 0.2f, 0.3f, 0.25f));
  struct Case {
    int value, max;
    Color want;
  };
  // The ramp runs through three stops, red at 0, yellow at half and green at full, and mixes
  // linearly between them: 25 of 100 is midway from (1, 0.2, 0.2) to (1, 1, 0), hence (1, 0.6,
  // 0.1). Values outside the range take the end colours. With a maximum of 0, a value of 3 counts
  // as full and 0 as empty.
  const Case cases[] = {
      {0, 100, {1, 0.2f, 0.2f, 1}},   {-5, 100, {1, 0.2f, 0.2f, 1}}, {25, 100, {1, 0.6f, 0.1f, 1}},
      {50, 100, {1, 1, 0, 1}},        {75, 100, {0.6f, 1, 0.1f, 1}}, {100, 100, {0.2f, 1, 0.2f, 1}},
      {150, 100, {0.2f, 1, 0.2f, 1}}, {1, 4, {1, 0.6f, 0.1f, 1}},    {3, 0, {0.2f, 1, 0.2f, 1}},
      {0, 0, {1, 0.2f, 0.2f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.max));
    ExpectColor(ColorExtensions::GetBatteryColor(c.value, c.max), c.want);
  }
  // The maximum is 100 when left out.
  ExpectColor(ColorExtensions::GetBatteryColor(25), Color(1, 0.6f, 0.1f, 1));
}

// ---------------------------------------------------------------------------------------------
// Transforms, objects, switches, box corners

struct SceneTest : ::testing::Test {
  SceneTest() { engine::Log::SetConsoleEnabled(false); }
  // gtest builds a new fixture per test, so objects from one test do not reach the next. Creation
  // calls do not name the world; stepping it runs the frames for what they made.
  engine::World world;
};

TEST_F(SceneTest, RealScaleRotationAndActivity) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  root->transform()->localScale = {2, 3, 1};
  mid->transform()->localScale = {0.5f, -1, 4};
  leaf->transform()->localScale = {3, 2, 0.5f};
  root->transform()->localEulerZ = 30;
  mid->transform()->localEulerZ = 45;
  leaf->transform()->localEulerZ = -15;

  // Scales multiply along the parent chain, axis by axis: x = 2 × 0.5 × 3, y = 3 × −1 × 2, z = 1 ×
  // 4 × 0.5. Rotations add up: 30 + 45 − 15 = 60.
  ExpectVec(TransformExtensions::GetRealScale(leaf->transform()), {3, -6, 2});
  EXPECT_FLOAT_EQ(TransformExtensions::GetRealRotation(leaf->transform()), 60);
  EXPECT_TRUE(TransformExtensions::GetRealActiveSelf(leaf->transform()));
  mid->SetActive(false);
  // The leaf's own flag is still on; the switched-off parent decides. The root above it is not
  // affected.
  EXPECT_FALSE(TransformExtensions::GetRealActiveSelf(leaf->transform()));
  EXPECT_TRUE(TransformExtensions::GetRealActiveSelf(root->transform()));
}

TEST_F(SceneTest, FindChildByNameSearchesDepthFirstInSiblingOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* deep = GameObject::Create("target", GameObject::Create("a1", a));
  GameObject::Create("target", root);  // shallower, but after a's subtree
  GameObject* hidden = GameObject::Create("hidden", root);
  hidden->SetActive(false);

  // The search includes the object it starts from.
  EXPECT_EQ(TransformExtensions::FindChildByName(root->transform(), "root"), root->transform());
  EXPECT_EQ(TransformExtensions::FindChildByName(root->transform(), "target"), deep->transform());
  // Inactive objects are found too.
  EXPECT_EQ(TransformExtensions::FindChildByName(root->transform(), "hidden"), hidden->transform());
  // The search stays below its start: "hidden" is a sibling of a, not a descendant.
  EXPECT_EQ(TransformExtensions::FindChildByName(a->transform(), "hidden"), nullptr);
}

TEST_F(SceneTest, SiblingTestsAndDestroyChildrenAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("parent");
  // Ref tests false once its object is destroyed, which the end of the test relies on. Raw
  // pointers would dangle there.
  std::vector<engine::Ref<GameObject>> kids;
  for (const char* n : {"k0", "k1", "k2"}) kids.emplace_back(GameObject::Create(n, parent));
  GameObject::Create("grandchild", kids[1].get());
  EXPECT_TRUE(TransformExtensions::IsFirstChild(kids[0]->transform()));
  EXPECT_FALSE(TransformExtensions::IsLastChild(kids[0]->transform()));
  EXPECT_TRUE(TransformExtensions::IsLastChild(kids[2]->transform()));
  EXPECT_FALSE(TransformExtensions::IsFirstChild(kids[1]->transform()));

  // Destruction waits for the end of the frame, so code that runs in the same frame still sees the
  // old children and must not count on an empty parent.
  TransformExtensions::DestroyChildren(parent->transform());
  EXPECT_EQ(parent->childCount(), 3u);  // still there until the frame ends
  world.Step(kFrame);
  EXPECT_EQ(parent->childCount(), 0u);
  for (auto& k : kids) EXPECT_FALSE(k);
}

TEST_F(SceneTest, FaceTurnsTheUpAxisAwayFromTheTarget) {
  GameObject* parent = GameObject::Create("parent");
  // The tilted parent shows that Face sets the rotation as seen in the world: for a result of 0
  // the object's own angle has to cancel these 30 degrees.
  parent->transform()->localEulerZ = 30;
  GameObject* obj = GameObject::Create("obj", parent);
  obj->transform()->SetPosition({5, 5, 0});
  // The angle runs from the target to the object, here from (5, 0) to (5, 5), which is 90.
  // Subtracting 90 suits a picture whose top is its front.
  ObjectExtensions::Face(obj, {5, 0, 0});  // target straight below: angle 90, minus 90
  EXPECT_NEAR(TransformExtensions::GetRealRotation(obj->transform()), 0, 1e-4f);
  ObjectExtensions::Face(obj, {0, 5, 0});  // target to the left: angle 0
  EXPECT_NEAR(TransformExtensions::GetRealRotation(obj->transform()), -90, 1e-4f);
}

TEST_F(SceneTest, ReverseLeftAndRightMirrorsTextsBack) {
  GameObject* obj = GameObject::Create("obj");
  obj->transform()->localScale = {2, 3, 4};
  GameObject* label = ui::CreateUIObject("label", obj);
  label->AddComponent<ui::Text>();
  GameObject* underLabel = ui::CreateUIObject("under", label);
  GameObject* plain = GameObject::Create("plain", obj);
  GameObject* deepLabel = ui::CreateUIObject("deep", plain);
  deepLabel->AddComponent<ui::Text>();
  deepLabel->transform()->localScale = {1, 2, 1};

  ObjectExtensions::ReverseLeftAndRight(obj);
  // Only x changes sign, but z is set to 0: it was 4 before.
  ExpectVec(obj->transform()->localScale, {-2, 3, 0});
  // The text gets a second mirror, so its overall x scale is −2 × −1 = 2 and it reads the right
  // way round.
  ExpectVec(label->transform()->localScale, {-1, 1, 0});
  ExpectVec(underLabel->transform()->localScale, {1, 1, 1});  // below a text: untouched
  // An object without a text keeps its scale, yet the search goes on through it and reaches the
  // text below.
  ExpectVec(plain->transform()->localScale, {1, 1, 1});
  ExpectVec(deepLabel->transform()->localScale, {-1, 2, 0});
}

TEST(BoolExtensionsTest, SetOnceActsOnlyOnAChange) {
  engine::ScopedLogCapture log;
  engine::Log::SetConsoleEnabled(false);
  bool held = false;
  std::vector<bool> calls;
  auto fun = [&](bool v) { calls.push_back(v); };
  // The value already matches, so there is neither a call nor a log line.
  BoolExtensions::SetOnce(held, false, fun);
  EXPECT_TRUE(log->Texts().empty());
  BoolExtensions::SetOnce(held, true, fun);
  BoolExtensions::SetOnce(held, true, fun);
  BoolExtensions::SetOnce(held, false);  // no action given: still stored and logged
  EXPECT_FALSE(held);
  EXPECT_EQ(calls, (std::vector<bool>{true}));
  // Two changes were logged, to true and back to false, while the action ran once because the
  // second change was given none.
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"执行", "执行"}));
}

TEST_F(SceneTest, BoxCornersFollowPositionScaleAndRotation) {
  using Box = BoxAreaExtensions::BoxArea;
  // Without a node the offset is the centre itself: (1, 2) with half extents (2, 1). Corners start
  // at the lower left and go counter-clockwise.
  auto plain = BoxAreaExtensions::GetPoints(Box{{1, 2}, {4, 2}, nullptr});
  const std::array<Vec3, 4> want{Vec3{-1, 1, 0}, Vec3{3, 1, 0}, Vec3{3, 3, 0}, Vec3{-1, 3, 0}};
  for (int i = 0; i < 4; ++i) ExpectVec(plain[i], want[i]);

  GameObject* parent = GameObject::Create("parent");
  parent->transform()->localScale = {2, 2, 1};
  GameObject* node = GameObject::Create("node", parent);
  node->transform()->localPosition = {5, 0, 0};
  node->transform()->localEulerZ = 90;
  node->transform()->localScale = {1, 0.5f, 1};
  // World centre (10, 0); half extents (4 × 2 / 2, 2 × 1 / 2) = (4, 1); then a quarter turn.
  auto turned = BoxAreaExtensions::GetPoints(Box{{0, 0}, {4, 2}, node->transform()});
  // The corner order stays tied to the box, not to the world: the box's own lower left (−4, −1)
  // turns to (1, −4) and, moved by (10, 0), is the first entry (11, −4).
  const std::array<Vec3, 4> wantTurned{Vec3{11, -4, 0}, Vec3{11, 4, 0}, Vec3{9, 4, 0}, Vec3{9, -4, 0}};
  for (int i = 0; i < 4; ++i) ExpectVec(turned[i], wantTurned[i]);
}

// ---------------------------------------------------------------------------------------------
// UI helpers

class Probe : public engine::Component {
 public:
  // Lets a test run code inside a frame, where the input state of that frame can be read.
  std::function<void()> onUpdate;
  void Update() override {
    // Calling an empty std::function throws, and a probe may exist before its function is set.
    if (onUpdate) onUpdate();
  }
};

struct UiHelpersTest : ::testing::Test {
  engine::World world;
  ui::Canvas* canvas = nullptr;
  // The screen size is set before the canvas is made. It equals the canvas's reference size, so a
  // canvas unit is one pixel and At() can add canvas offsets to screen positions. One frame runs
  // before the test body starts.
  UiHelpersTest() {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::Set(1080, 1920);
    canvas = ui::CreateCanvas("Canvas", {1080, 1920}, 0.5f);
    ui::CreateEventSystem();
    world.Step(kFrame);
  }
  // Screen size is global, so it is put back for the tests that follow.
  ~UiHelpersTest() override { engine::Screen::Set(1080, 1920); }

  // A null parent places the box directly on the canvas. The Image makes it a target for UI ray
  // casts; a bare UI object would have nothing to hit.
  GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* go = ui::CreateUIObject(name, parent ? parent : canvas->gameObject());
    ui::RectOf(go)->sizeDelta = size;
    ui::RectOf(go)->SetAnchoredPosition(pos);
    go->AddComponent<ui::Image>();
    return go;
  }
  // (540, 960) is half of the 1080 × 1920 screen, so boxes and mouse positions share the same
  // centre-based coordinates.
  static Vec2 At(Vec2 fromCentre) { return Vec2(540, 960) + fromCentre; }
  // The move is only queued; the frame that follows takes it in, so checks come after this call.
  void MoveMouse(Vec2 p) {
    engine::Input::Current().QueueMouseMove(p);
    world.Step(kFrame);
  }
};

TEST_F(UiHelpersTest, CheckOffCallsOnlyForPressesOutsideTheTarget) {
  GameObject* panel = Box("panel", nullptr, {0, 0}, {400, 400});
  GameObject* child = Box("child", panel, {0, 0}, {100, 100});
  Box("other", nullptr, {0, 600}, {200, 200});

  ClickOff off{true, panel};
  int calls = 0;
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  // The lambda refers to the locals off and calls. Later changes to off therefore take effect, and
  // no frame may run once these locals are gone.
  probe->onUpdate = [&] { CheckOffExtensions::CheckOff(off, [&] { ++calls; }); };
  // Runs one frame for the press and one for the release, and returns the count from the first.
  // The counter starts at 0 each time, so results do not add up across presses.
  auto press = [&](Vec2 p) {
    calls = 0;
    engine::Input::Current().QueueMouseButton(0, true, p);
    world.Step(kFrame);
    const int atPress = calls;
    engine::Input::Current().QueueMouseButton(0, false, p);
    world.Step(kFrame);
    EXPECT_EQ(calls, atPress) << "the release must not count";
    return atPress;
  };

  EXPECT_EQ(press(At({0, 0})), 0);      // on a child of the target
  EXPECT_EQ(press(At({150, 150})), 0);  // on the target itself
  EXPECT_EQ(press(At({0, -800})), 1);   // empty space
  EXPECT_EQ(press(At({0, 600})), 1);    // another object
  off.RayCastTarget = nullptr;
  EXPECT_EQ(press(At({0, 0})), 1);  // no target: everything is outside
  off = ClickOff{false, panel};
  EXPECT_EQ(press(At({0, -800})), 0);  // switched off
  off.On = true;
  // The ray now passes the child and hits the panel behind it, which is still the target, so the
  // press stays inside.
  child->GetComponent<ui::Image>()->raycastTarget = false;
  EXPECT_EQ(press(At({0, 0})), 0);

  // The first argument is the possible child and the second the ancestor; the check below shows
  // that the relation does not hold in reverse.
  EXPECT_TRUE(CheckOffExtensions::IsChildOrSame(child->transform(), panel->transform()));
  EXPECT_FALSE(CheckOffExtensions::IsChildOrSame(panel, child));
}

TEST_F(UiHelpersTest, MouseOverTheNonTransparentPartOfAnImage) {
  // 2 × 1 texture: left pixel opaque, right pixel clear. Image 200 × 100 at the centre.
  auto tex = std::make_shared<engine::pixel::Texture>(2, 1);
  // Only the left pixel is written; the right one stays clear as the texture was created.
  tex->SetPixel(0, 0, {255, 255, 255, 255});
  tex->name = "half";
  GameObject* go = Box("picture", nullptr, {0, 0}, {200, 100});
  auto* image = go->GetComponent<ui::Image>();
  EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(image));  // no sprite
  image->sprite = engine::render::Sprite::FromTexture(tex, "half");

  // The picture spans −100 … 100, so each pixel covers 100 units: −90 falls on the opaque one and
  // 90 on the clear one.
  MoveMouse(At({-90, 0}));
  EXPECT_TRUE(ImageExtensions::IsMouseOverNonTransparentArea(image));
  MoveMouse(At({90, 0}));
  EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(image));
  MoveMouse(At({-150, 0}));  // outside the rectangle
  EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(image));

  // A child of the image does not occlude it; another object on top does, unless asked not to check.
  MoveMouse(At({-90, 0}));
  GameObject* child = Box("child", go, {-90, 0}, {10, 10});
  EXPECT_TRUE(ImageExtensions::IsMouseOverNonTransparentArea(image));
  // Takes effect when the frame ends, so the step after the cover is made is needed before
  // checking; otherwise the child would still be there.
  engine::Destroy(child);
  Box("cover", nullptr, {-90, 0}, {10, 10});
  world.Step(kFrame);
  EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(image));
  // Passing false skips the test for objects on top, so the covered but opaque pixel counts again.
  EXPECT_TRUE(ImageExtensions::IsMouseOverNonTransparentArea(image, false));

  // Opened only now, so it holds nothing from the checks above.
  engine::ScopedLogCapture log;
  // The sprite shares this texture, so the change reaches the image. The pixel under the mouse is
  // opaque, but without readable data the answer is false, with an error that names the texture.
  tex->isReadable = false;
  EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(image, false));
  EXPECT_EQ(log->Texts(LogLevel::Error), (std::vector<std::string>{"纹理 half 不可读，请在导入设置中启用 Read/Write"}));
}

TEST_F(UiHelpersTest, ElementsAtTheMouseAndRectangleTests) {
  GameObject* back = Box("back", nullptr, {0, 0}, {400, 400});
  GameObject* front = Box("front", back, {0, 0}, {100, 100});
  MoveMouse(At({10, 10}));
  // The topmost object comes first: a child is drawn over its parent.
  EXPECT_EQ(ImageExtensions::GetUIElementsAtMousePosition(canvas), (std::vector<GameObject*>{front, back}));
  EXPECT_TRUE(CanvasExtensions::IsMouseOverUI(canvas, ui::RectOf(front)));
  EXPECT_TRUE(RectangleExtensions::RectangleContainsScreenPoint(ui::RectOf(front)));
  // (100, 100) lies outside front, which reaches 50 from the centre, but inside back, which
  // reaches 200.
  MoveMouse(At({100, 100}));
  EXPECT_EQ(ImageExtensions::GetUIElementsAtMousePosition(canvas), (std::vector<GameObject*>{back}));
  EXPECT_FALSE(CanvasExtensions::IsMouseOverUI(canvas, ui::RectOf(front)));
  EXPECT_FALSE(RectangleExtensions::RectangleContainsScreenPoint(ui::RectOf(front)));

  // A canvas without a ray caster gives an empty list instead of failing.
  ui::Canvas* bare = ui::CreateUIObject("bare", canvas->gameObject())->AddComponent<ui::Canvas>();
  EXPECT_TRUE(ImageExtensions::GetUIElementsAtMousePosition(bare).empty());  // no ray caster
}

TEST_F(UiHelpersTest, BackgroundCoversTheCanvas) {
  struct Case {
    int w, h;
    Vec2 want;
  };
  // The larger of the two ratios wins, so the picture fills the canvas and may stick out. For 1000
  // × 500 they are 1.08 and 3.84, giving 3840 × 1920; for 540 × 1920 they are 2 and 1, giving 1080
  // × 3840.
  const Case cases[] = {{1000, 500, {3840, 1920}}, {540, 1920, {1080, 3840}}, {1080, 1920, {1080, 1920}}};
  GameObject* go = Box("background", nullptr, {0, 0}, {10, 10});
  auto* rt = ui::RectOf(go);
  // Anchors and pivot start off centre, so the checks in the loop prove that the call resets them.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0, 1};
  auto* image = go->GetComponent<ui::Image>();
  ImageExtensions::自动调整背景图(image);  // no sprite: nothing
  EXPECT_EQ(rt->sizeDelta, Vec2(10, 10));
  EXPECT_EQ(rt->pivot, Vec2(0, 1));
  // The rectangle keeps the size from the previous case, so the result must follow from the sprite
  // and canvas alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    image->sprite = engine::render::Sprite::FromTexture(std::make_shared<engine::pixel::Texture>(c.w, c.h));
    ImageExtensions::自动调整背景图(image);
    EXPECT_EQ(rt->anchorMin, Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->anchorMax, Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->pivot, Vec2(0.5f, 0.5f));
    EXPECT_NEAR(rt->rect().width, c.want.x, 1e-2f);
    EXPECT_NEAR(rt->rect().height, c.want.y, 1e-2f);
  }
}

TEST_F(UiHelpersTest, CheckTextLinesListsTheGeneratedLines) {
  // The default font is shared by the process and may already be loaded by another test. Without
  // it no lines could be generated, so a failure stops the test here.
  if (!engine::text::Font::Default()) {
    std::string error;
    ASSERT_TRUE(engine::text::Font::InitDefault(&error)) << error;
  }
  GameObject* go = ui::CreateUIObject("label", canvas->gameObject());
  auto* text = go->AddComponent<ui::Text>();
  text->fontSize = 40;
  // Lets lines run past the bottom edge: three lines at size 40 need more than the 100 units of
  // height and must still be listed.
  text->verticalOverflow = ui::VerticalWrapMode::Overflow;
  ui::RectOf(go)->sizeDelta = {1000, 100};

  engine::ScopedLogCapture log;
  // The old entry shows that the list is emptied before it is filled.
  std::vector<std::string> lines{"stale"};
  text->text = "  道空悟  ";
  // The return value tells whether there is more than one line. Lines are listed and logged
  // without the blanks around them.
  EXPECT_FALSE(TextExtensions::CheckTextLines(*text, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"道空悟"}));
  EXPECT_EQ(log->Texts(LogLevel::Info), (std::vector<std::string>{"第1行: '道空悟'"}));

  log->Clear();
  // The second line starts with a full-width space, which is trimmed like a normal one. The tags
  // stay in the listed text.
  text->text = "第一行\n　第二行 \n<b>三</b>";
  EXPECT_TRUE(TextExtensions::CheckTextLines(*text, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"第一行", "第二行", "<b>三</b>"}));
  EXPECT_EQ(log->Texts(LogLevel::Info),
            (std::vector<std::string>{"第1行: '第一行'", "第2行: '第二行'", "第3行: '<b>三</b>'"}));

  // Wrapping at the rectangle's width: six characters in room for a little over three.
  text->text = "道空悟道空悟";
  // 140 / 40 = 3.5 characters fit, so the break comes after the third. No frame runs in between:
  // the call itself generates the lines for the new width.
  ui::RectOf(go)->sizeDelta = {140, 100};
  EXPECT_TRUE(TextExtensions::CheckTextLines(*text, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"道空悟", "道空悟"}));
}

TEST_F(UiHelpersTest, ForcedLayoutGivesSizesInTheSameFrame) {
  GameObject* list = ui::CreateUIObject("list", canvas->gameObject());
  auto* group = list->AddComponent<ui::VerticalLayoutGroup>();
  // With height control and expansion off, rows keep their own 50 units, which makes the expected
  // sums exact.
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  group->spacing = 10;
  auto* fitter = list->AddComponent<ui::ContentSizeFitter>();
  fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  // The empty list is laid out once first. From here on no frame runs, so the heights below can
  // come only from the forced updates.
  world.Step(kFrame);

  auto addRow = [&] {
    GameObject* row = ui::CreateUIObject("row", list);
    ui::RectOf(row)->sizeDelta = {100, 50};
  };
  addRow();
  addRow();
  LayoutExtensions::LayoutGroupForceUpdate(group);
  // Two rows and one gap: 2 × 50 + 10. The next two checks add 60 per row, 50 for the row and 10
  // for its gap, and try the other two ways to force the layout.
  EXPECT_NEAR(ui::RectOf(list)->rect().height, 110, 1e-3f);
  addRow();
  LayoutExtensions::Update(group);
  EXPECT_NEAR(ui::RectOf(list)->rect().height, 170, 1e-3f);
  addRow();
  LayoutExtensions::ForceUpdate(ui::RectOf(list));
  EXPECT_NEAR(ui::RectOf(list)->rect().height, 230, 1e-3f);
}

}  // namespace
