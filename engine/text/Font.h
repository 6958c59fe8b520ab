#pragma once
// Fonts: finding the game's CJK face through fontconfig, opening it with SDL_ttf once per style,
// and caching rasterised glyphs so changing texts only rasterise characters never seen before.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/pixel/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::text {

// Bold and italic combine as bits.
enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

constexpr FontStyle operator|(FontStyle a, FontStyle b) {
  return static_cast<FontStyle>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// Characters the game cannot do without: its mode names, common words, digits and Latin.
// A face missing any of them is rejected (a bare ":lang=zh" query can answer with a Latin font).
inline constexpr std::u32string_view kRequiredCharacters = U"道空悟体力得分时间0123456789ABCXYZabcxyz:./%";

// The fontconfig pattern the game's face is looked up with.
inline constexpr std::string_view kDefaultFontPattern = "sans-serif:lang=zh-cn";

// Where a face lives on disk.
struct FontFile {
  std::string path;
  int faceIndex = 0;
  std::string family;
};

// Asks fontconfig for faces matching `pattern`, best first, and takes the first scalable one that
// covers every character of `mustCover`. Null when none does; `error` then gets the one-line
// "no font covers Chinese text; install the Debian package fonts-wqy-microhei".
std::optional<FontFile> FindFontFile(std::string_view pattern, std::u32string_view mustCover, std::string* error);

// A rasterised glyph. `bitmap` holds white ink with coverage in alpha, cropped to the ink; it is
// null for blank glyphs such as spaces. (offsetX, offsetY) place the bitmap's top-left corner
// relative to the pen position and the top of the line box of the glyph's size.
struct Glyph {
  std::shared_ptr<const pixel::Texture> bitmap;
  int offsetX = 0, offsetY = 0;
  int advance = 0;
};

// Vertical metrics of one size and style, in pixels.
struct FontMetrics {
  int ascent = 0;    // top of the line box to the baseline
  int descent = 0;   // baseline to the bottom (positive)
  int height = 0;    // ascent + descent
  int lineSkip = 0;  // recommended distance between baselines
};

// One face from one file, opened by SDL_ttf once per style and set to each size on demand. Bold and italic
// are SDL_ttf's synthetic emboldening and slant, so any face supports them. Sizes are clamped
// to 1 … kMaxSize pixels. Main thread only.
class Font {
 public:
  static constexpr int kMaxSize = 512;
  static constexpr size_t kDefaultGlyphCapacity = 2048;

  // The game's face: kDefaultFontPattern through fontconfig, checked against kRequiredCharacters.
  // With a non-empty `overridePath` that file is used instead (same coverage check).
  // Null on failure, with one line in `error` naming the Debian package to install.
  static std::shared_ptr<Font> LoadDefault(std::string* error, const std::string& overridePath = {});
  // A face from a file; null with "could not open font <path>: <reason>" when SDL_ttf cannot open
  // it, or the package line when it lacks a character of `mustCover`.
  static std::shared_ptr<Font> LoadFile(const std::string& path, int faceIndex, std::u32string_view mustCover,
                                        std::string* error);

  // The face texts use when their settings name none. The runner sets it at start-up:
  //   std::string err; if (!Font::InitDefault(&err, flagPath)) { print err; exit(1); }
  static void SetDefault(std::shared_ptr<Font> font);
  static const std::shared_ptr<Font>& Default();
  static bool InitDefault(std::string* error, const std::string& overridePath = {});

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  int faceIndex() const { return faceIndex_; }
  const std::string& familyName() const { return family_; }

  static int ClampSize(int size) { return std::clamp(size, 1, kMaxSize); }
  FontMetrics Metrics(int size, FontStyle style);
  // Cached; rasterised on first request. A character the face lacks gives its "missing" box.
  Glyph GetGlyph(char32_t cp, int size, FontStyle style);
  int Kerning(char32_t left, char32_t right, int size, FontStyle style);
  bool HasGlyph(char32_t cp);
  // The SDL_ttf handle for one size and style, for code that draws with SDL_ttf directly
  // (benchmarks). Owned by the font; set to that size until the next call on the font asks for
  // another size of the style.
  TTF_Font* Handle(int size, FontStyle style);

  // Glyph cache: least recently used glyphs are dropped beyond the capacity.
  void SetGlyphCapacity(size_t capacity);
  size_t glyphCapacity() const { return capacity_; }
  size_t cachedGlyphCount() const { return glyphs_.size(); }
  // Glyphs rasterised since the font was opened: tests use it to see the cache work.
  uint64_t rasterisedGlyphCount() const { return rasterised_; }

 private:
  Font(std::string path, int faceIndex);
  struct Sized {
    TTF_Font* font = nullptr;  // the style's face, set to this size by Get
    FontMetrics metrics;
  };
  Sized* Get(int size, FontStyle style);
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;  // the size it is set to
  };

  std::string path_;
  int faceIndex_;
  std::string family_;
  std::unordered_map<FontStyle, Face> faces_;
  std::unordered_map<uint32_t, Sized> sized_;

  struct CachedGlyph {
    uint64_t key;
    Glyph glyph;
  };
  std::list<CachedGlyph> lru_;  // most recent first
  std::unordered_map<uint64_t, std::list<CachedGlyph>::iterator> glyphs_;
  size_t capacity_ = kDefaultGlyphCapacity;
  uint64_t rasterised_ = 0;
};

}  // namespace engine::text
