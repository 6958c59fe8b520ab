// Text layout, rich text, fonts and the two renderers, all headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/pixel/Texture.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/WindowRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/internal/RichText.h"
#include "game/gameplay/GameSettlement.h"

namespace {

using namespace engine;
using namespace engine::pixel;
using namespace engine::render;
using namespace engine::text;
namespace fs = std::filesystem;

// Lays out strings, draws them through a DrawList and compares the resulting glyphs, indices and
// pixels with numbers worked out in each test. One default font is loaded for the whole suite and
// shared through a static member; the settings and advance helpers read it, so many expected sizes
// come from the face itself instead of being fixed. Tests that draw create their own renderer,
// fill a list, render it and only then read pixels or save a PNG. Files are written to a scratch
// folder that lives as long as one test.
class TextRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a driver already set in the environment, so a run can still be
    // pointed at a real display. It has to be set before SDL starts its video part, which reads
    // the variable then.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    font_ = Font::LoadDefault(&error);
    ASSERT_TRUE(font_) << error;
  }
  // The suite's reference is dropped here rather than at program exit, where the order in which
  // statics of different files are destroyed is not defined.
  static void TearDownTestSuite() { font_.reset(); }

  void SetUp() override {
    // The process id and the test name together keep the folder unique, so tests run in parallel
    // processes cannot delete each other's files.
    dir_ = fs::temp_directory_path() / ("text_render_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Sets only font, size and rectangle; everything else keeps the defaults of TextSettings, which
  // the wrapping and truncation tests rely on. A 0 by 0 rectangle is fine for PreferredWidth,
  // which does not wrap to it.
  static TextSettings Settings(float w, float h, int size = 40) {
    TextSettings s;
    s.font = font_;
    s.fontSize = size;
    s.size = Vec2(w, h);
    return s;
  }
  // The indices count code points of the source string, tags and line breaks included, not visible
  // glyphs.
  static std::vector<int32_t> LineStarts(const TextLayout& l) {
    std::vector<int32_t> v;
    for (const auto& line : l.lines) v.push_back(line.startCharIdx);
    return v;
  }
  static int Advance(char32_t c, int size = 40) { return font_->GetGlyph(c, size, FontStyle::Normal).advance; }

  // Pixels that differ from `bg`, inside and outside `r`.
  struct Ink {
    int inside = 0, outside = 0;
  };
  // A pixel is judged by its centre, so edges are half-open: for a rectangle from x = 100 to 150,
  // pixel 149 (centre 149.5) is inside and pixel 150 is outside.
  static Ink CountInk(const Texture& t, const Rect& r, Rgba8 bg) {
    Ink ink;
    for (int y = 0; y < t.height(); ++y) {
      for (int x = 0; x < t.width(); ++x) {
        // The comparison is exact, so even the faintest antialiased edge counts as ink. The
        // background passed in must therefore match the cleared colour in all four channels.
        if (t.GetPixel(x, y) == bg) continue;
        (r.Contains(Vec2(x + 0.5f, y + 0.5f)) ? ink.inside : ink.outside)++;
      }
    }
    return ink;
  }

  // Null until the suite's set-up has run; the static helpers above dereference it without a
  // check.
  static inline std::shared_ptr<Font> font_;
  fs::path dir_;
};

// ---------------------------------------------------------------- fonts

TEST_F(TextRender, DefaultFaceCoversTheGameCharacters) {
  std::string error;
  auto file = FindFontFile(kDefaultFontPattern, kRequiredCharacters, &error);
  ASSERT_TRUE(file) << error;
  for (char32_t c : std::u32string_view(U"道空悟体力0aZ")) EXPECT_TRUE(font_->HasGlyph(c)) << static_cast<int>(c);
}

TEST_F(TextRender, FontFailuresAreOneClearLine) {
  const std::string package = "no font covers Chinese text; install the Debian package fonts-wqy-microhei";
  std::string error;
  // Nothing on any system covers a private-use character: the lookup must say which package helps.
  EXPECT_FALSE(FindFontFile(kDefaultFontPattern, U"道\U0010FFFD", &error));
  EXPECT_EQ(error, package);

  error.clear();
  EXPECT_FALSE(Font::LoadDefault(&error, "/no/such/dir/font.ttf"));
  EXPECT_EQ(error, "could not open font /no/such/dir/font.ttf: file not found");

  const fs::path junk = dir_ / "junk.ttf";
  std::ofstream(junk) << "not a font";
  error.clear();
  EXPECT_FALSE(Font::LoadDefault(&error, junk.string()));
  // Only the beginning is compared, because the reason after the colon is left open here, unlike
  // the missing-file message above, which is fixed word for word.
  EXPECT_TRUE(error.starts_with("could not open font " + junk.string() + ": ")) << error;

  // A Latin-only face opens but is refused: it cannot draw the game's texts.
  const std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // On a machine without this face the refusal of a Latin-only font goes unchecked, and the test
  // still passes.
  if (fs::exists(latin)) {
    error.clear();
    EXPECT_FALSE(Font::LoadDefault(&error, latin));
    EXPECT_EQ(error, package);
  }
}

TEST_F(TextRender, GlyphCacheRasterisesOnlyNewCharactersAndStaysBounded) {
  std::string error;
  // A second Font is opened from the same file so that the counts start from zero and the tiny
  // capacity set below does not touch the font the other tests share.
  auto font = Font::LoadFile(font_->path(), font_->faceIndex(), U"", &error);
  ASSERT_TRUE(font) << error;
  TextSettings s = Settings(400, 100, 36);
  s.font = font;
  LayoutText("12.34", s);
  const uint64_t first = font->rasterisedGlyphCount();
  // The five characters 1, 2, point, 3 and 4 are all different, so each costs one rasterisation.
  // Changing the last to 5 brings the count to six, and repeating that text adds nothing.
  EXPECT_EQ(first, 5u);
  LayoutText("12.35", s);
  EXPECT_EQ(font->rasterisedGlyphCount(), first + 1) << "only the new '5' is rasterised";
  LayoutText("12.35", s);
  EXPECT_EQ(font->rasterisedGlyphCount(), first + 1);

  // Nine different characters are laid out with room for four, so glyphs must be evicted while a
  // single layout is still being built.
  font->SetGlyphCapacity(4);
  LayoutText("道空悟体力得分时间", s);
  EXPECT_LE(font->cachedGlyphCount(), 4u);
  // Evicted glyphs come back on demand.
  const auto layout = LayoutText("道", s);
  ASSERT_EQ(layout.glyphs.size(), 1u);
  EXPECT_TRUE(layout.glyphs[0].bitmap);
}

// ---------------------------------------------------------------- rich text

TEST_F(TextRender, RichTextTags) {
  struct Case {
    const char* source;
    // What must be left after parsing. A tag that is accepted disappears, while one that is
    // malformed, unknown or unpaired stays in the text character by character.
    const char32_t* visible;
  };
  const Case cases[] = {
      {"<color=#FF0000>红</color>", U"红"},
      {"<b><i>x</i></b>", U"x"},
      {"<size=24>a</size>b", U"ab"},
      {"<b>x", U"<b>x"},                                          // never closed
      {"x</b>", U"x</b>"},                                        // never opened
      {"<foo>x</foo>", U"<foo>x</foo>"},                          // unknown
      {"<color=#GG0000>x</color>", U"<color=#GG0000>x</color>"},  // malformed colour
      {"<color=#FF00>x</color>", U"<color=#FF00>x</color>"},      // wrong length
      {"<size=0>x</size>", U"<size=0>x</size>"},
      {"<size=>x</size>", U"<size=>x</size>"},
      {"<b><i>x</b>", U"<i>x"},  // inner tag left open
      {"a < b > c", U"a < b > c"},
      {"<color=red>x</color>", U"x"},
  };
  for (const auto& c : cases) {
    std::u32string got;
    for (const auto& ch : ParseRichText(c.source, Color::white(), 14, FontStyle::Normal, true)) got += ch.cp;
    // Both sides are turned into UTF-8 so that a failure prints readable text instead of code
    // point numbers.
    EXPECT_EQ(ToUtf8(got), ToUtf8(c.visible)) << c.source;
  }
}

TEST_F(TextRender, RichTextStylesNestAndIndicesCountTags) {
  // Closing a tag returns to the style around it, not to the base: c is red again after the
  // half-transparent green b. Bold is added to the italic base, giving BoldAndItalic for 道, and 空
  // after the last closing tags is back to italic, size 14 and white.
  const auto chars = ParseRichText("<color=#FF0000>a<color=#00FF0080>b</color>c</color><b><size=30>道</size></b>空",
                                   Color::white(), 14, FontStyle::Italic, true);
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_EQ(chars[0].color, Color::FromHex(0xFF0000));
  EXPECT_EQ(chars[1].color, Color::FromHex(0x00FF0080, true));
  EXPECT_EQ(chars[2].color, Color::FromHex(0xFF0000));
  EXPECT_EQ(chars[3].style, FontStyle::BoldAndItalic);
  EXPECT_EQ(chars[3].size, 30);
  EXPECT_EQ(chars[4].style, FontStyle::Italic);
  EXPECT_EQ(chars[4].size, 14);
  EXPECT_EQ(chars[4].color, Color::white());
  // The opening colour tag is 15 characters long, positions 0 to 14, so the a behind it has index
  // 15.
  EXPECT_EQ(chars[0].index, 15);
  EXPECT_EQ(chars[4].index, CharCount("<color=#FF0000>a<color=#00FF0080>b</color>c</color><b><size=30>道</size></b>"));

  // Switched off, every tag is text.
  const auto plain = ParseRichText("<b>x</b>", Color::white(), 14, FontStyle::Normal, false);
  // Three characters for the opening tag, one for x and four for the closing tag make eight; index
  // 3 is the x, which must not have turned bold.
  ASSERT_EQ(plain.size(), 8u);
  EXPECT_EQ(plain[3].style, FontStyle::Normal);
}

TEST_F(TextRender, Utf8IndicesAreCodePoints) {
  EXPECT_EQ(CharCount("道a空"), 3);
  // The second argument is a start position and the third a count, both in characters; without a
  // count the rest of the string is taken.
  EXPECT_EQ(SubstrChars("道a空悟", 1, 2), "a空");
  EXPECT_EQ(SubstrChars("道a空悟", 3), "悟");
  // The literal is split in two because a hex escape swallows every hex digit after it, and b is
  // one: written together, the compiler would read a single escape, FFb.
  EXPECT_EQ(ToUtf32("a\xFF"
                    "b"),
            std::u32string(U"a\uFFFDb"));                           // a bad byte costs only itself
  // These are the first two bytes of the three that encode 道. Each stray byte becomes its own
  // replacement character, so the result has two.
  EXPECT_EQ(ToUtf32("\xE9\x81"), std::u32string(U"\uFFFD\uFFFD"));  // truncated sequence
}

// ---------------------------------------------------------------- layout

TEST_F(TextRender, PreferredWidthGrowsWithTheString) {
  const TextSettings s = Settings(100, 100);
  float last = 0;
  for (const char* text : {"道", "道空", "道空悟", "道空悟 12.34"}) {
    const float w = PreferredWidth(text, s);
    EXPECT_GT(w, last) << text;
    last = w;
  }
  // Exact equality holds because ideographs are set side by side by their advance alone, with
  // nothing added or taken between them.
  EXPECT_EQ(PreferredWidth("道空悟", s), 3.f * Advance(U'道'));
  // Tags take no room; the widest line counts.
  EXPECT_EQ(PreferredWidth("<b></b>道空悟", s), PreferredWidth("道空悟", s));
  EXPECT_EQ(PreferredWidth("道\n道空悟", s), PreferredWidth("道空悟", s));
  EXPECT_EQ(PreferredWidth("", s), 0.f);
}

TEST_F(TextRender, WrappingReportsLineStartIndices) {
  // Two spare pixels let three ideographs fit without depending on an exact match, and are far too
  // few for a fourth.
  const float three = 3.f * Advance(U'道') + 2;
  struct Case {
    const char* text;
    float width;
    std::vector<int32_t> starts;
  };
  const float hello = PreferredWidth("hello world", Settings(0, 0)) + 2;
  // A soft wrap reports the first visible character: 15 for the opening tag, 3 ideographs and 8
  // for the closing tag give 26. A hard break reports the position right behind it even when a tag
  // stands there: four ideographs, \r and \n give 6, where the size tag begins. A trailing line
  // break opens an empty last line, hence index 2 for the text that ends in one.
  const Case cases[] = {
      {"道空悟道空悟道", three, {0, 3, 6}},
      {"<color=#FF0000>道空悟</color>道空", three, {0, 26}},  // the second line starts at its first character
      {"道空\n悟", 1000, {0, 3}},
      {"体力不足\r\n<size=24>下次</size>", 1000, {0, 6}},
      {"道\n", 1000, {0, 2}},
      {"hello world foo bar", hello, {0, 12}},
      {"hello hello", PreferredWidth("hello", Settings(0, 0)) + 2, {0, 6}},  // words wrap at spaces
      {"道空abc悟", three, {0, 2}},                                          // the Latin word moves down whole
      {"道空悟。道", three, {0, 2}},                       // a full stop never starts a line: it takes its word along
      {"道空《悟》", three, {0, 2}},                       // an opening bracket never ends one
      {"道空《老子》", 4.f * Advance(U'道') + 2, {0, 2}},  // a book title goes down whole
      {"道。—《悟》", 4.f * Advance(U'道') + 2, {0, 2}},   // and the dash before it goes with it
  };
  for (const auto& c : cases) {
    // The height of 10000 keeps vertical truncation out of the picture; otherwise lines that do
    // not fit would be missing from the result.
    const auto layout = LayoutText(c.text, Settings(c.width, 10000));
    EXPECT_EQ(LineStarts(layout), c.starts) << c.text;
  }
  // A word longer than the line is cut where it overflows.
  const auto longWord = LayoutText("abcdefghij", Settings(PreferredWidth("abcd", Settings(0, 0)) + 1, 10000));
  // Ten letters with room for about four on a line need at least three lines. The exact cut is
  // left open because Latin letters differ in width.
  EXPECT_GE(longWord.lines.size(), 3u);
  for (const auto& line : longWord.lines) EXPECT_LE(line.width, PreferredWidth("abcd", Settings(0, 0)) + 1);

  // Overflow mode never wraps.
  TextSettings noWrap = Settings(10, 10000);
  noWrap.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("道空悟道空悟", noWrap).lines.size(), 1u);
}

// The settlement's quotations end in their source: " — 《老子·六十四章》". Laid out at the settlement's
// size and at every width from the panel's down to a few characters, the dash never stays behind at
// the end of a line: it goes down with the blanks after it and the source, and the source's book
// title, dash and all, stays on one line whenever a line can hold it.
TEST_F(TextRender, AQuotationsDashGoesDownWithItsSource) {
  std::vector<std::string> quotes;
  // Both outcomes of all three modes are collected, so a saying added to any of these lists is
  // checked here without changing the test.
  for (游戏mode mode : {游戏mode::道, 游戏mode::空, 游戏mode::悟})
    for (bool won : {true, false})
      for (const std::string& q : GameSettlement::Sayings(mode, won)) quotes.push_back(q);
  ASSERT_FALSE(quotes.empty());
  constexpr int kSize = 42;  // the settlement's quotation
  constexpr float kPanel = 660;
  const float glyph = static_cast<float>(Advance(U'道', kSize));
  for (const std::string& quote : quotes) {
    const std::u32string text = ToUtf32(quote);
    // When the dash is missing, find returns npos, which the cast turns into -1; the assertion
    // below stops the test before that value is used as an index.
    const auto dash = static_cast<int32_t>(text.find(U'—'));
    ASSERT_NE(dash, -1) << quote;
    auto source = dash + 1;
    while (text[static_cast<size_t>(source)] == U' ') ++source;
    const auto open = static_cast<int32_t>(text.find(U'《', static_cast<size_t>(dash)));
    const auto close = static_cast<int32_t>(text.find(U'》', static_cast<size_t>(dash)));
    // A source without a book title is measured as two characters only, and the rule about keeping
    // the title on one line is then not applied to it.
    const bool titled = open != -1 && close != -1;
    // From the dash to the end of its title, as it would stand alone on a line.
    const float attribution = PreferredWidth(
        ToUtf8(text.substr(static_cast<size_t>(dash), titled ? static_cast<size_t>(close - dash + 1) : 2)),
        Settings(0, 0, kSize));
    // Steps of a third of a glyph move the break through different positions inside a character.
    // With an advance of 42 pixels the widths run from 660 in steps of 14 and do not go below 252.
    for (float width = kPanel; width >= 6 * glyph; width -= glyph / 3) {
      SCOPED_TRACE(quote + " at width " + std::to_string(width));
      const auto starts = LineStarts(LayoutText(quote, Settings(width, 10000, kSize)));
      auto lineOf = [&](int32_t at) { return std::upper_bound(starts.begin(), starts.end(), at) - starts.begin(); };
      EXPECT_EQ(lineOf(dash), lineOf(source));
      // A title wider than the line has to break somewhere, so it is only required to stay whole
      // when dash, blanks and title fit together.
      if (titled && attribution <= width) { EXPECT_EQ(lineOf(dash), lineOf(close)); }
    }
  }
}

TEST_F(TextRender, AlignmentPlacesLinesInTheRectangle) {
  const float W = 400, H = 300;
  for (int a = 0; a < 9; ++a) {
    TextSettings s = Settings(W, H);
    // The cast relies on the order of TextAnchor: the value divided by 3 gives top, middle or
    // bottom, and the remainder gives left, centre or right. Value 5, for example, is middle
    // right.
    s.alignment = static_cast<TextAnchor>(a);
    const auto l = LayoutText("道空\n道", s);
    ASSERT_EQ(l.lines.size(), 2u);
    const auto& wide = l.lines[0];
    // Centred positions are rounded to whole pixels, so the expected value must be rounded in the
    // same way or an odd remainder would fail by half a pixel.
    const float expectX = a % 3 == 0 ? 0 : a % 3 == 1 ? std::round((W - wide.width) / 2) : W - wide.width;
    const float total = l.lines[1].top + l.lines[1].height - l.lines[0].top;
    const float expectY = a / 3 == 0 ? 0 : a / 3 == 1 ? std::round((H - total) / 2) : H - total;
    EXPECT_EQ(wide.x, expectX) << a;
    EXPECT_EQ(wide.top, expectY) << a;
    EXPECT_EQ(l.preferredHeight, total);
    for (const auto& g : l.glyphs) {
      EXPECT_GE(g.rect.xMin(), 0);
      EXPECT_LE(g.rect.xMax(), W);
      EXPECT_GE(g.rect.yMin(), 0);
      EXPECT_LE(g.rect.yMax(), H);
    }
  }
}

TEST_F(TextRender, VerticalTruncationDropsLinesThatDoNotFit) {
  const float lineH = static_cast<float>(font_->Metrics(40, FontStyle::Normal).lineSkip);
  // One pixel short of two lines, so the second line no longer fits and is dropped whole rather
  // than cut through.
  TextSettings s = Settings(1000, lineH * 2 - 1);
  const char* text = "一\n二\n三";
  auto l = LayoutText(text, s);
  EXPECT_EQ(l.lines.size(), 1u);
  // The preferred height still covers all three lines although only one was kept: it tells how
  // much room the text wants, not how much it got.
  EXPECT_EQ(l.preferredHeight, 3 * lineH);
  s.size.y = lineH - 1;
  EXPECT_TRUE(LayoutText(text, s).lines.empty()) << "not even the first line fits";
  EXPECT_TRUE(LayoutText(text, s).glyphs.empty());
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText(text, s).lines.size(), 3u);
  s.lineSpacing = 2;
  l = LayoutText(text, s);
  EXPECT_EQ(l.lines[1].top - l.lines[0].top, 2 * lineH);
  // Double spacing widens the step from one line to the next but adds nothing below the last: two
  // steps of two line heights plus one line make five.
  EXPECT_EQ(PreferredHeight(text, s, 1000), 5 * lineH);
  // Narrower means more lines, so more height.
  EXPECT_GT(PreferredHeight("道空悟道空悟", Settings(0, 0), 2.f * Advance(U'道')),
            PreferredHeight("道空悟道空悟", Settings(0, 0), 1000));
}

// ---------------------------------------------------------------- rendering

TEST_F(TextRender, ChineseTextRendersInsideItsRectInAPng) {
  auto r = OffscreenRenderer::Create();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->width(), 1080);
  EXPECT_EQ(r->height(), 1920);
  r->SetBackground(Color::FromRGBA8(20, 30, 40));
  const Rect rect(200, 500, 600, 120);
  TextSettings s = Settings(rect.width, rect.height, 60);
  s.alignment = TextAnchor::MiddleCenter;
  DrawList list;
  list.AddText(MakeTextLayout("道空悟", s), rect.min());
  r->Render(list);
  const fs::path png = dir_ / "chinese.png";
  std::string error;
  ASSERT_TRUE(r->SavePNG(png.string(), &error)) << error;
  // The pixels are counted in the file read back from disk, so drawing, saving and loading must
  // all agree.
  auto shot = Texture::Load(png.string());
  ASSERT_TRUE(shot);
  const Ink ink = CountInk(*shot, rect, {20, 30, 40, 255});
  // The threshold is kept loose because the amount of ink depends on the face that was found; it
  // only has to rule out missing or empty glyphs.
  EXPECT_GT(ink.inside, 1500);  // three 60 px ideographs
  EXPECT_EQ(ink.outside, 0);
}

TEST_F(TextRender, ColourTagsAndTintsColourTheGlyphs) {
  auto r = OffscreenRenderer::Create(400, 200);
  ASSERT_TRUE(r);
  const Rect rect(10, 10, 380, 100);
  const auto layout = MakeTextLayout("<color=#FF0000>道空悟</color>", Settings(rect.width, rect.height, 60));
  DrawList list;
  list.AddText(layout, rect.min());
  r->Render(list);
  int red = 0, other = 0;
  for (int y = 0; y < r->height(); ++y) {
    for (int x = 0; x < r->width(); ++x) {
      const Rgba8 p = r->GetPixel(x, y);
      if (p.r > 200) (p.g < 30 && p.b < 30 ? red : other)++;
      // This has no lower limit on red, so a dim edge pixel with some green or blue is caught as
      // well. A bright one is counted twice, which does not matter since the total must be zero.
      if (p.g > 30 || p.b > 30) ++other;
    }
  }
  EXPECT_GT(red, 500);
  EXPECT_EQ(other, 0) << "no pixel is anything but a shade of red";

  // The command's tint multiplies the tag colour; alpha 0 draws nothing.
  list.Clear();
  list.AddText(layout, rect.min(), Color(0.5f, 1, 1), 1);
  r->Render(list);
  int maxR = 0;
  for (int y = 0; y < r->height(); ++y)
    for (int x = 0; x < r->width(); ++x) maxR = std::max<int>(maxR, r->GetPixel(x, y).r);
  // Half of 255 is 127.5; the margin covers rounding in the tint and in the blending.
  EXPECT_NEAR(maxR, 128, 2);
  list.Clear();
  list.AddText(layout, rect.min(), Color::white(), 0);
  r->Render(list);
  EXPECT_EQ(CountInk(*r->ReadPixels(), Rect(0, 0, 400, 200), {0, 0, 0, 255}).inside, 0);
}

TEST_F(TextRender, FilledQuadsLandExactlyWhereAsked) {
  auto r = OffscreenRenderer::Create(300, 300);
  ASSERT_TRUE(r);
  DrawList list;
  list.AddRect(Rect(100, 200, 50, 30), Color::red());
  list.AddRect(Rect(10, 10, 20, 20), Color(1, 1, 1, 0.5f));  // blends over the black background
  r->Render(list);
  const Rgba8 red{255, 0, 0, 255}, bg{0, 0, 0, 255};
  // The rectangle covers x from 100 to 149 and y from 200 to 229. The checks take two opposite
  // corners and the pixels just past the left, right, top and bottom edges, so a shift by a single
  // pixel shows.
  EXPECT_EQ(r->GetPixel(100, 200), red);
  EXPECT_EQ(r->GetPixel(149, 229), red);
  EXPECT_EQ(r->GetPixel(99, 200), bg);
  EXPECT_EQ(r->GetPixel(150, 200), bg);
  EXPECT_EQ(r->GetPixel(100, 199), bg);
  EXPECT_EQ(r->GetPixel(100, 230), bg);
  EXPECT_NEAR(r->GetPixel(20, 20).r, 128, 1);
  EXPECT_EQ(CountInk(*r->ReadPixels(), Rect(100, 200, 50, 30), bg).inside, 50 * 30);

  // A rotated square (a diamond): its centre is filled, the corners of its bounding box are not.
  list.Clear();
  // Turned by 45 degrees, the square reaches 50 times the square root of 2, about 70.7 pixels,
  // from its centre along each axis. A point 65 above the centre is inside, while one 65 away on
  // both axes is outside.
  const Affine2 m = Affine2::TRS(Vec2(150, 150), 45, Vec2(1, 1));
  list.AddQuad(Quad::FromRect(Rect(-50, -50, 100, 100), m), Color::white());
  r->Render(list);
  EXPECT_EQ(r->GetPixel(150, 150), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(r->GetPixel(150, 85), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(r->GetPixel(85, 85), bg);
  EXPECT_EQ(r->GetPixel(214, 214), bg);
}

// The renderer skips what an opaque full-canvas fill hides; it must not skip anything else.
TEST_F(TextRender, OnlyWhatAFullCanvasFillHidesIsSkipped) {
  auto r = OffscreenRenderer::Create(100, 100);
  ASSERT_TRUE(r);
  r->SetBackground(Color::FromRGBA8(0, 0, 255));
  struct Case {
    const char* what;
    Color cover;
    bool clipped;
    Rgba8 atCorner;  // (95, 95): under the cover, away from the red square
    Rgba8 atSquare;  // (5, 5): the red square drawn before the cover
  };
  // Half-transparent white over the blue background gives 128, 128, 255, and over the red square
  // 255, 128, 128, so both must still have been drawn below it. The clipped cover ends at 50: the
  // red square is hidden, but the corner at 95 keeps the background.
  const Case cases[] = {
      {"opaque", Color::white(), false, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {"translucent", Color(1, 1, 1, 0.5f), false, {128, 128, 255, 255}, {255, 128, 128, 255}},
      {"clipped", Color::white(), true, {0, 0, 255, 255}, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    DrawList list;
    list.AddRect(Rect(0, 0, 10, 10), Color::red());
    if (c.clipped) list.PushClip(Rect(0, 0, 50, 50));
    // The cover reaches past the canvas on every side, so it has to be recognised by containing
    // the canvas, not by having the same size.
    list.AddRect(Rect(-10, -10, 200, 200), c.cover);
    if (c.clipped) list.PopClip();
    list.AddRect(Rect(40, 40, 10, 10), Color::FromRGBA8(0, 255, 0));  // drawn after: always visible
    r->Render(list);
    EXPECT_EQ(r->GetPixel(95, 95), c.atCorner) << c.what;
    const Rgba8 sq = r->GetPixel(5, 5);
    EXPECT_NEAR(sq.r, c.atSquare.r, 1) << c.what;
    EXPECT_NEAR(sq.g, c.atSquare.g, 1) << c.what;
    EXPECT_NEAR(sq.b, c.atSquare.b, 1) << c.what;
    EXPECT_EQ(r->GetPixel(45, 45), (Rgba8{0, 255, 0, 255})) << c.what;
  }
}

TEST_F(TextRender, ClipsAndTexturedQuads) {
  auto r = OffscreenRenderer::Create(200, 200);
  ASSERT_TRUE(r);
  auto tex = std::make_shared<Texture>(4, 4, Rgba8{0, 0, 255, 255});
  tex->SetPixel(0, 0, {255, 255, 0, 255});
  DrawList list;
  list.PushClip(Rect(50, 50, 100, 100));
  list.PushClip(Rect(0, 0, 100, 100));  // nested: only 50…100 remains
  list.AddRect(Rect(0, 0, 200, 200), Color::white());
  // Popping restores the outer clip from 50 to 150, so of the red rectangle drawn next only the
  // part from 140 to 149 is visible.
  list.PopClip();
  list.AddRect(Rect(140, 140, 60, 60), Color::red());  // clipped by the outer rectangle only
  list.PopClip();
  // Drawn at its own size of 4 by 4, each texel lands on one pixel: the yellow one at (10, 160),
  // the opposite blue corner at (13, 163). Both lie outside the earlier clips, which shows that no
  // clip is left after the last pop.
  list.AddTexturedQuad(Quad::FromRect(Rect(10, 160, 4, 4)), tex, Rect(0, 0, 1, 1), Color::white());
  list.AddTexturedQuad(Quad::FromRect(Rect(20, 160, 4, 4)), tex, Rect(0, 0, 1, 1), Color(1, 1, 1, 0));
  r->Render(list);
  EXPECT_EQ(r->GetPixel(75, 75), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(r->GetPixel(49, 75), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(r->GetPixel(100, 75), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(r->GetPixel(145, 145), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(r->GetPixel(155, 155), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(r->GetPixel(10, 160), (Rgba8{255, 255, 0, 255}));
  EXPECT_EQ(r->GetPixel(13, 163), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(r->GetPixel(20, 160), (Rgba8{0, 0, 0, 255}));

  // Editing a texture after it was drawn shows on the next frame.
  tex->SetPixel(0, 0, {0, 255, 0, 255});
  // The same list is rendered again without being rebuilt, so the renderer has to notice the edit
  // in the texture itself and not reuse the copy it uploaded for the first frame.
  r->Render(list);
  EXPECT_EQ(r->GetPixel(10, 160), (Rgba8{0, 255, 0, 255}));
}

TEST_F(TextRender, RotatedAndMirroredTextStillDraws) {
  auto r = OffscreenRenderer::Create(300, 300);
  ASSERT_TRUE(r);
  const auto layout = MakeTextLayout("道", Settings(60, 60, 50));
  for (const Affine2& m :
       {Affine2::TRS(Vec2(150, 150), 90, Vec2(1, 1)), Affine2::TRS(Vec2(150, 150), 0, Vec2(-1, 1))}) {
    DrawList list;
    list.AddText(layout, m, Color::red());
    r->Render(list);
    // Both transforms carry the text rectangle to the left of x = 150.
    const auto shot = r->ReadPixels();
    // Both transforms map the 60 by 60 rectangle to x 90 to 150 and y 150 to 210; the tested area
    // adds five pixels on each side.
    const Ink ink = CountInk(*shot, Rect(85, 145, 70, 70), {0, 0, 0, 255});
    EXPECT_GT(ink.inside, 300);
    EXPECT_EQ(ink.outside, 0);
    int tinted = 0;
    for (int y = 0; y < shot->height(); ++y) {
      for (int x = 0; x < shot->width(); ++x) {
        const Rgba8 p = shot->GetPixel(x, y);
        EXPECT_EQ(p.g + p.b, 0) << "the tint reaches rotated glyphs too";
        tinted += p.r > 200;
      }
    }
    EXPECT_GT(tinted, 100);
  }
}

TEST_F(TextRender, PngErrorsAreReportedNotCrashed) {
  auto r = OffscreenRenderer::Create(10, 10);
  ASSERT_TRUE(r);
  r->Render(DrawList{});
  const fs::path missing = dir_ / "no" / "such" / "folder" / "shot.png";
  std::string error;
  EXPECT_FALSE(r->SavePNG(missing.string(), &error));
  EXPECT_EQ(error, "could not save PNG " + missing.string() + ": folder " + missing.parent_path().string() +
                       " does not exist");
  // A failed save must not create the missing folders as a side effect.
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  EXPECT_FALSE(r->SavePNG(dir_.string(), &error));
  EXPECT_FALSE(OffscreenRenderer::Create(0, 10, &error));
}

TEST_F(TextRender, SpriteFilesLoadOrGiveAWarningAndNull) {
  // Has to exist before the first load, since it only sees messages logged during its lifetime.
  ScopedLogCapture log;
  const fs::path missing = dir_ / "missing.png";
  EXPECT_FALSE(Sprite::Load(missing.string()));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "could not load sprite " + missing.string() + ": file not found"));

  const fs::path garbage = dir_ / "garbage.png";
  std::ofstream(garbage) << "definitely not a png";
  EXPECT_FALSE(Texture::Load(garbage.string()));
  EXPECT_TRUE(log->ContainsSubstring(LogLevel::Warning, "could not load sprite " + garbage.string() + ": "));

  // A PNG we wrote ourselves comes back pixel for pixel.
  Texture t(3, 2, {10, 20, 30, 255});
  // A partly transparent pixel shows that colour and alpha are stored separately: had the colour
  // been multiplied by the alpha on the way, 200 would come back as about 100.
  t.SetPixel(2, 1, {200, 100, 50, 128});
  const fs::path good = dir_ / "good.png";
  std::string error;
  ASSERT_TRUE(SaveTexturePNG(t, good.string(), &error)) << error;
  auto sprite = Sprite::Load(good.string());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "good");
  EXPECT_EQ(sprite->rect, Rect(0, 0, 3, 2));
  EXPECT_EQ(sprite->texture->GetPixel(0, 0), (Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(sprite->texture->GetPixel(2, 1), (Rgba8{200, 100, 50, 128}));
}

// ---------------------------------------------------------------- letterbox and window

TEST_F(TextRender, LetterboxMapsWindowAndDesignBothWays) {
  struct Case {
    Vec2 output;
    float scale;
    Vec2 offset;
  };
  // The smaller of the two ratios is the scale, and the space left over is split evenly. For 1000
  // by 960 that is 0.5, a picture 540 wide, and (1000 - 540) / 2 = 230 on each side; for 540 by
  // 1200 it is (1200 - 960) / 2 = 120 above and below.
  const Case cases[] = {
      {{540, 960}, 0.5f, {0, 0}},
      {{1000, 960}, 0.5f, {230, 0}},  // bars left and right
      {{540, 1200}, 0.5f, {0, 120}},  // bars top and bottom
      {{2160, 3840}, 2.f, {0, 0}},
  };
  for (const auto& c : cases) {
    const Letterbox lb = Letterbox::Fit({1080, 1920}, c.output);
    EXPECT_FLOAT_EQ(lb.scale, c.scale);
    EXPECT_EQ(lb.offset, c.offset);
    // The round trip can be compared exactly because the scales used here, 0.5 and 2, are powers
    // of two and lose nothing in floating point.
    EXPECT_EQ(lb.ToDesign(lb.ToOutput({300, 700})), Vec2(300, 700));
    EXPECT_EQ(lb.ToDesign(c.output / 2), Vec2(540, 960));
  }
  // A point in a bar lies outside the design canvas.
  EXPECT_LT(Letterbox::Fit({1080, 1920}, {1000, 960}).ToDesign({10, 480}).x, 0);
}

TEST_F(TextRender, WindowRendererLetterboxesTheSameDrawList) {
  WindowRenderer::Options o;
  o.title = "别踩白块";
  o.windowWidth = 1000;
  o.windowHeight = 960;
  o.hidden = true;
  std::string error;
  auto w = WindowRenderer::Create(o, &error);
  if (!w) GTEST_SKIP() << "no video driver here: " << error;
  // The background fills the design canvas only, so the white set here must not show up in the
  // bars.
  w->SetBackground(Color::white());
  DrawList list;
  list.AddRect(Rect(0, 0, 540, 960), Color::red());                    // the top-left quarter of the design
  list.AddRect(Rect(-500, 0, 500, 100), Color::FromRGBA8(0, 255, 0));  // outside the canvas: never in a bar
  auto shot = w->RenderAndCapture(list);
  ASSERT_TRUE(shot);
  // The sample points go through the letterbox the renderer reports, because the output may have
  // more pixels than the window has units. At exactly 1000 by 960 they would be (365, 240) and
  // (630, 750).
  const Letterbox lb = w->OutputLetterbox();
  const Vec2 inRed = lb.ToOutput({270, 480}), inWhite = lb.ToOutput({800, 1500});
  EXPECT_EQ(shot->GetPixel(static_cast<int>(inRed.x), static_cast<int>(inRed.y)), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(shot->GetPixel(static_cast<int>(inWhite.x), static_cast<int>(inWhite.y)), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(shot->GetPixel(5, 50).g, 0) << "bars stay black";
  EXPECT_EQ(shot->GetPixel(5, 50).r, 0);
  const Vec2 centre = w->WindowToDesign(Vec2(500, 480));
  EXPECT_NEAR(centre.x, 540, 1);
  EXPECT_NEAR(centre.y, 960, 1);
  EXPECT_EQ(w->WindowToDesign(w->DesignToWindow({100, 200})), Vec2(100, 200));
}

}  // namespace

// A picture magnified far past the output is drawn from the texels that show, each exactly where
// the whole picture would put it.
TEST_F(TextRender, AHugelyMagnifiedPictureKeepsEveryTexelInPlace) {
  auto r = OffscreenRenderer::Create(300, 300);
  ASSERT_TRUE(r);
  auto tex = std::make_shared<Texture>(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      tex->SetPixel(x, y, {static_cast<uint8_t>(x * 25), static_cast<uint8_t>(y * 25), 0, 255});
  DrawList list;
  // 100 output pixels per texel: texel i is centred at output x = -450 + 100 i + 50.
  list.AddTexturedQuad(Quad::FromRect(Rect(-450, -450, 1000, 1000)), tex, Rect(0, 0, 1, 1), Color(1, 1, 1, 0.999f));
  r->Render(list);
  // Texel centres show their own colour; halfway between two texels the filter blends them.
  struct Case {
    int x, y;
    float r, g;
  } cases[] = {{0, 0, 100, 100}, {100, 200, 125, 150}, {200, 100, 150, 125}, {50, 150, 112.5f, 137.5f}};
  // With texel i centred at -400 + 100 i, x = 100 is the centre of texel 5 and shows 5 * 25 = 125,
  // while x = 50 lies halfway between texels 4 and 5 and shows 112.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const Rgba8 p = r->GetPixel(c.x, c.y);
    // The margin takes in rounding, the alpha just below one, and the sample lying half a pixel
    // off the texel centre, which at this magnification changes the colour by only about 0.13.
    EXPECT_NEAR(p.r, c.r, 2);
    EXPECT_NEAR(p.g, c.g, 2);
  }
}
