// tiles_icon <folder> <size>...: draws the game's icon, its vermilion seal with 道 cut into it, as
// <folder>/<size>x<size>/apps/tiles.png for every size. Silent on success.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/pixel/Texture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "game/scenes/Theme.h"

namespace {

using engine::pixel::Rgba8;
using engine::pixel::Texture;

// The character's ink, drawn large once and shrunk for every size, so small icons stay crisp.
struct Ink {
  std::shared_ptr<const Texture> bitmap;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the inked box inside the bitmap, end exclusive
  bool ok() const { return bitmap && x1 > x0 && y1 > y0; }
};

Ink DrawCharacter(const char* text, std::string& error) {
  Ink ink;
  auto font = engine::text::Font::LoadDefault(&error);
  if (!font) return ink;
  engine::text::TextSettings s;
  s.font = font;
  s.fontSize = 512;
  s.size = engine::Vec2(1024, 1024);
  const engine::text::TextLayout layout = engine::text::LayoutText(text, s);
  if (layout.glyphs.empty() || !layout.glyphs[0].bitmap) {
    error = "the font has no glyph for the icon's character";
    return ink;
  }
  ink.bitmap = layout.glyphs[0].bitmap;
  const Texture& b = *ink.bitmap;
  ink.x0 = b.width(), ink.y0 = b.height();
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.GetPixel(x, y).a > 8) {
        ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x + 1), ink.y1 = std::max(ink.y1, y + 1);
      }
  return ink;
}

// How much of icon pixel (px, py) the character covers, its ink box centred in `box` pixels.
float Coverage(const Ink& ink, int n, float box, int px, int py) {
  const float w = static_cast<float>(ink.x1 - ink.x0), h = static_cast<float>(ink.y1 - ink.y0);
  const float scale = box / std::max(w, h);
  const float left = (static_cast<float>(n) - w * scale) / 2, top = (static_cast<float>(n) - h * scale) / 2;
  constexpr int kSamples = 4;  // per axis: a small box filter
  float sum = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples - left) / scale + static_cast<float>(ink.x0);
      const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples - top) / scale + static_cast<float>(ink.y0);
      if (x < ink.x0 || y < ink.y0 || x >= ink.x1 || y >= ink.y1) continue;
      sum += ink.bitmap
                 ->SampleBilinear(x / static_cast<float>(ink.bitmap->width()),
                                  y / static_cast<float>(ink.bitmap->height()))
                 .a;
    }
  return sum / (kSamples * kSamples);
}

Texture DrawIcon(int n, const Ink& ink) {
  const std::shared_ptr<Texture> seal = theme::SealTexture(n);
  Texture icon(n, n);
  const engine::Color paper = theme::kPaper;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Rgba8 p = seal->GetPixel(x, y);
      if (ink.ok() && p.a > 0) {
        // Cut into the seal: the paper shows through, solid, so the mark reads on any desktop.
        const float c = Coverage(ink, n, 0.64f * static_cast<float>(n), x, y);
        const auto mix = [c](uint8_t from, float to) {
          return static_cast<uint8_t>(
              std::lround(static_cast<float>(from) + (to * 255.f - static_cast<float>(from)) * c));
        };
        p = {mix(p.r, paper.r), mix(p.g, paper.g), mix(p.b, paper.b), mix(p.a, 1.f)};
      }
      icon.SetPixel(x, y, p);
    }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <size>...\n", argc > 0 ? argv[0] : "tiles_icon");
    return 2;
  }
  std::string error;
  const Ink ink = DrawCharacter("道", error);
  // A build machine without the game's font still gets an icon: the seal alone.
  if (!ink.ok()) std::fprintf(stderr, "tiles_icon: the seal is drawn without its character: %s\n", error.c_str());
  for (int i = 2; i < argc; ++i) {
    const int n = std::atoi(argv[i]);
    if (n < 8 || n > 1024) {
      std::fprintf(stderr, "tiles_icon: '%s' is not an icon size from 8 to 1024\n", argv[i]);
      return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (std::to_string(n) + "x" + std::to_string(n)) /
                                      "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!engine::render::SaveTexturePNG(DrawIcon(n, ink), (dir / "tiles.png").string(), &error)) {
      std::fprintf(stderr, "tiles_icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
