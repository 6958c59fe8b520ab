/*
 * Finds a face file through fontconfig, opens it with SDL_ttf and serves metrics, kerning and
 * rasterised glyphs from it. Metrics, GetGlyph, Kerning, HasGlyph and Handle go through Get, which
 * sets the one handle of a style to the size wanted, so that handle holds a size only until
 * another is asked for. Sizes are clamped before they enter a cache key. Loading reports failure
 * with an empty result and a line in `error` when one is given, while the later queries answer
 * with zeros, null or an empty glyph.
 */
#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine::text {

namespace {

constexpr const char* kNoChineseFont = "no font covers Chinese text; install the Debian package fonts-wqy-microhei";

bool EnsureTtf(std::string* error) {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  if (error) *error = std::string("could not start SDL_ttf: ") + TTF_GetError();
  return false;
}

int TtfStyle(FontStyle s) {
  int out = TTF_STYLE_NORMAL;
  if (static_cast<uint8_t>(s) & static_cast<uint8_t>(FontStyle::Bold)) out |= TTF_STYLE_BOLD;
  if (static_cast<uint8_t>(s) & static_cast<uint8_t>(FontStyle::Italic)) out |= TTF_STYLE_ITALIC;
  return out;
}

// Enough distinct sizes for any screen; beyond it something is generating sizes, and forgetting
// their metrics is cheaper than tracking use (they are read again from the face when asked).
constexpr size_t kMaxKnownSizes = 48;

}  // namespace

std::optional<FontFile> FindFontFile(std::string_view pattern, std::u32string_view mustCover, std::string* error) {
  const auto fail = [&]() -> std::optional<FontFile> {
    if (error) *error = kNoChineseFont;
    return std::nullopt;
  };
  {
#if defined(__SANITIZE_ADDRESS__)
    // fontconfig's configuration parser loses a few hundred bytes once per process; that is
    // not ours to fix and must not fail every sanitizer run.
    __lsan_disable();
#endif
    const bool ok = FcInit();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (!ok) return fail();
  }
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(pattern).c_str()));
  if (!pat) return fail();
  // FcFontSort expects both substitutions done first: the configuration's rules, then defaults for
  // whatever the pattern leaves unset.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // Sorting gives a list of candidates, where a single best match might lack a character. FcFalse
  // leaves the list untrimmed: trimming drops faces whose characters earlier ones cover between
  // them, and such a face may be the first to cover all of `mustCover` alone.
  FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
  FcPatternDestroy(pat);
  if (!set) return fail();

  std::optional<FontFile> found;
  for (int i = 0; i < set->nfont && !found; ++i) {
    FcPattern* f = set->fonts[i];
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(f, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) continue;
    bool covers = true;
    for (char32_t c : mustCover) {
      if (!FcCharSetHasChar(cs, static_cast<FcChar32>(c))) {
        covers = false;
        break;
      }
    }
    if (!covers) continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FontFile ff;
    // `file` and `family` point into the set, so they are copied before FcFontSetDestroy frees it.
    ff.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(f, FC_INDEX, 0, &index) == FcResultMatch) ff.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(f, FC_FAMILY, 0, &family) == FcResultMatch && family) {
      ff.family = reinterpret_cast<const char*>(family);
    }
    found = std::move(ff);
  }
  FcFontSetDestroy(set);
  if (!found) return fail();
  return found;
}

Font::Font(std::string path, int faceIndex) : path_(std::move(path)), faceIndex_(faceIndex) {}

Font::~Font() {
  // faces_ alone owns the handles; the ones in sized_ are copies of them and must not be closed
  // again.
  for (auto& [style, f] : faces_) TTF_CloseFont(f.font);
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, int faceIndex, std::u32string_view mustCover,
                                     std::string* error) {
  if (!EnsureTtf(error)) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "could not open font " + path + ": file not found";
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font(path, faceIndex));
  // Opening the normal style at 16 proves that the file is a usable font; the handle stays in
  // faces_ for later calls.
  Sized* probe = font->Get(16, FontStyle::Normal);
  if (!probe) {
    if (error) *error = "could not open font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  if (const char* family = TTF_FontFaceFamilyName(probe->font)) font->family_ = family;
  for (char32_t c : mustCover) {
    if (!TTF_GlyphIsProvided32(probe->font, c)) {
      if (error) *error = kNoChineseFont;
      return nullptr;
    }
  }
  return font;
}

std::shared_ptr<Font> Font::LoadDefault(std::string* error, const std::string& overridePath) {
  if (!overridePath.empty()) return LoadFile(overridePath, 0, kRequiredCharacters, error);
  auto file = FindFontFile(kDefaultFontPattern, kRequiredCharacters, error);
  if (!file) return nullptr;
  return LoadFile(file->path, file->faceIndex, kRequiredCharacters, error);
}

namespace {
std::shared_ptr<Font>& DefaultSlot() {
  static std::shared_ptr<Font> font;
  return font;
}
}  // namespace

void Font::SetDefault(std::shared_ptr<Font> font) { DefaultSlot() = std::move(font); }
const std::shared_ptr<Font>& Font::Default() { return DefaultSlot(); }

bool Font::InitDefault(std::string* error, const std::string& overridePath) {
  auto font = LoadDefault(error, overridePath);
  // On failure the default set earlier stays in place.
  if (!font) return false;
  SetDefault(std::move(font));
  return true;
}

// One face per style, set to each size as it is asked for: a CJK face holds some 200 kB of tables
// of its own, and the game's texts come in a dozen sizes. Setting a size is what opening at it
// does, so the glyphs are the same either way; rasterised ones are cached by size below.
Font::Sized* Font::Get(int size, FontStyle style) {
  size = ClampSize(size);
  auto face = faces_.find(style);
  if (face == faces_.end()) {
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
    if (!f) return nullptr;
    TTF_SetFontStyle(f, TtfStyle(style));
    face = faces_.emplace(style, Face{f, size}).first;
  } else if (face->second.size != size) {
    // When this fails the recorded size stays as it was, so the next call for this size tries
    // again.
    if (TTF_SetFontSize(face->second.font, size) != 0) return nullptr;
    face->second.size = size;
  }
  TTF_Font* f = face->second.font;
  // The style fills the low two bits and the size the rest: size 24 in bold gives 24 * 4 + 1 = 97.
  const uint32_t key = static_cast<uint32_t>(size) << 2 | static_cast<uint32_t>(style);
  auto it = sized_.find(key);
  if (it == sized_.end()) {
    // Clearing invalidates the pointers Get has returned, so a caller must be done with one before
    // it calls Get again.
    if (sized_.size() >= kMaxKnownSizes) sized_.clear();
    Sized s;
    s.metrics.ascent = TTF_FontAscent(f);
    s.metrics.descent = -TTF_FontDescent(f);
    s.metrics.height = TTF_FontHeight(f);
    s.metrics.lineSkip = TTF_FontLineSkip(f);
    it = sized_.emplace(key, s).first;
  }
  it->second.font = f;
  return &it->second;
}

TTF_Font* Font::Handle(int size, FontStyle style) {
  Sized* s = Get(size, style);
  return s ? s->font : nullptr;
}

FontMetrics Font::Metrics(int size, FontStyle style) {
  Sized* s = Get(size, style);
  return s ? s->metrics : FontMetrics{};
}

bool Font::HasGlyph(char32_t cp) {
  // Coverage does not depend on the size, but this call leaves the normal style's handle set to
  // 16.
  Sized* s = Get(16, FontStyle::Normal);
  return s && TTF_GlyphIsProvided32(s->font, cp);
}

int Font::Kerning(char32_t left, char32_t right, int size, FontStyle style) {
  Sized* s = Get(size, style);
  return s ? TTF_GetFontKerningSizeGlyphs32(s->font, left, right) : 0;
}

void Font::SetGlyphCapacity(size_t capacity) {
  // A capacity of 0 becomes 1, so the glyph GetGlyph has just added is never the one it drops.
  capacity_ = std::max<size_t>(capacity, 1);
  while (glyphs_.size() > capacity_) {
    glyphs_.erase(lru_.back().key);
    lru_.pop_back();
  }
}

Glyph Font::GetGlyph(char32_t cp, int size, FontStyle style) {
  size = ClampSize(size);
  // Code points need 21 bits and sizes up to 512 need 10, so the fields do not overlap: 'A' at
  // size 24, normal style, gives 24 * 2097152 + 65 = 50331713.
  const uint64_t key = static_cast<uint64_t>(cp) | static_cast<uint64_t>(size) << 21 |
                       static_cast<uint64_t>(style) << 32;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    // Splicing moves the node without invalidating iterators, so the one in glyphs_ stays good.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->glyph;
  }

  Glyph g;
  if (Sized* s = Get(size, style)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(s->font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
    // SDL_ttf lays a single glyph out as a one-character line: the surface's top is the line
    // top and its left edge is the pen position, moved left by any negative left bearing.
    SDL_Surface* surf = (cp == U' ' || cp == U'\t' || cp == U'\u3000')
                            ? nullptr
                            : TTF_RenderGlyph32_Blended(s->font, cp, SDL_Color{255, 255, 255, 255});
    if (surf) {
      ++rasterised_;
      // alphaAt reads 32-bit pixels with alpha in the top byte, so other formats are converted
      // first.
      SDL_Surface* argb = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? surf
                              : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        SDL_LockSurface(argb);
        const auto alphaAt = [&](int x, int y) {
          return static_cast<const uint32_t*>(
                     static_cast<const void*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch))[x] >>
                 24;
        };
        // The box starts inside out and grows over each pixel with any alpha. Without ink x1 stays
        // -1 and no bitmap is made; ink in columns 2 to 9 and rows 5 to 16 gives one of 8 × 12.
        int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
        for (int y = 0; y < argb->h; ++y) {
          for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y)) {
              x0 = std::min(x0, x), x1 = std::max(x1, x);
              y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
          }
        }
        if (x1 >= x0) {
          auto bmp = std::make_shared<pixel::Texture>(x1 - x0 + 1, y1 - y0 + 1);
          uint8_t* dst = bmp->MutablePixels();
          for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
              uint8_t* p = dst + ((y - y0) * bmp->width() + (x - x0)) * 4;
              p[0] = p[1] = p[2] = 255;
              p[3] = static_cast<uint8_t>(alphaAt(x, y));
            }
          }
          g.bitmap = std::move(bmp);
          // min(0, minx) is where the surface's left edge lies from the pen. With a bearing of -2
          // and ink from column 0 the offset is -2; with a bearing of 3 the ink starts at column 3
          // and the offset is 3.
          g.offsetX = std::min(0, minx) + x0;
          g.offsetY = y0;
        }
        SDL_UnlockSurface(argb);
        if (argb != surf) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(surf);
    }
  }

  // Blank glyphs and failures are stored too, so they are not tried again while they stay cached.
  lru_.push_front({key, g});
  glyphs_[key] = lru_.begin();
  if (glyphs_.size() > capacity_) {
    glyphs_.erase(lru_.back().key);
    lru_.pop_back();
  }
  return g;
}

}  // namespace engine::text
