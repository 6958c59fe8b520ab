// The lobby widgets' pictures, drawn with the same worn ink as the seal: the energy star lit and
// dark, the bloom of ink that spreads as a star lights, the coin, the gem and a brush arrow.
#include "game/scenes/InkArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/scenes/Theme.h"

namespace theme {
namespace {

constexpr float kPi = 3.14159265358979f;

struct P {
  float x, y;
};

bool Inside(const std::vector<P>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

float SegmentDistance(P a, P b, float x, float y) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.f, 1.f) : 0.f;
  const float px = a.x + t * dx - x, py = a.y + t * dy - y;
  return std::sqrt(px * px + py * py);
}

float EdgeDistance(const std::vector<P>& poly, float x, float y) {
  float d = 1e9f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    d = std::min(d, SegmentDistance(poly[j], poly[i], x, y));
  return d;
}

// A five-pointed star about (c, c), point up, in texture pixels (y down).
std::vector<P> StarPolygon(float c, float outer, float inner) {
  std::vector<P> poly;
  for (int k = 0; k < 10; ++k) {
    const float a = kPi / 2 + static_cast<float>(k) * kPi / 5;
    const float r = k % 2 == 0 ? outer : inner;
    poly.push_back({c + r * std::cos(a), c - r * std::sin(a)});
  }
  return poly;
}

// Paints a square texture of `n` pixels: `shade` gives colour and coverage for a point in a
// 100-unit square, sampled 3 × 3 per pixel so the brush edge stays soft at any size.
template <class Shade>
std::shared_ptr<engine::render::Sprite> Paint(int n, const std::string& name, Shade shade) {
  auto tex = std::make_shared<engine::pixel::Texture>(n, n);
  const float k = 100.f / static_cast<float>(n);
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 3.f) * k;
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 3.f) * k;
          const engine::Color c = shade(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      const engine::Color out = a > 0 ? engine::Color{r / a, g / a, b / a, a / 9.f} : engine::Color::clear();
      tex->SetPixel(px, py, engine::pixel::Rgba8::From(out));
    }
  return engine::render::Sprite::FromTexture(tex, name);
}

engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, std::clamp(a, 0.f, 1.f)}; }

}  // namespace

std::shared_ptr<engine::render::Sprite> StarSprite(bool lit) {
  static const std::array<std::shared_ptr<engine::render::Sprite>, 2> sprites = [] {
    const std::vector<P> star = StarPolygon(50, 46, 19);
    // Lit: seal ink, its edge wavering with the brush and the paper showing through here and there.
    auto litSprite = Paint(112, "star-lit", [star](float x, float y) {
      const float wx = x + (Smooth(x, y, 7, 101u) - 0.5f) * 3.f, wy = y + (Smooth(y, x, 7, 103u) - 0.5f) * 3.f;
      if (!Inside(star, wx, wy)) return engine::Color::clear();
      const float wear = Smooth(x, y, 4, 107u);
      const float rim = EdgeDistance(star, wx, wy) < 2.5f ? 0.08f : 0.f;  // ink gathers at the edge
      return WithAlpha(kVermilion, (wear > 0.84f ? 0.62f : 0.94f) + rim);
    });
    // Dark: the same star as a dry outline of faint ink over a thin wash.
    auto darkSprite = Paint(112, "star-dark", [star](float x, float y) {
      const float wx = x + (Smooth(x, y, 6, 109u) - 0.5f) * 2.f, wy = y + (Smooth(y, x, 6, 113u) - 0.5f) * 2.f;
      const float d = EdgeDistance(star, wx, wy);
      const float stroke = 3.2f + 1.6f * Smooth(x, y, 9, 127u);
      if (d < stroke) return WithAlpha(kInkFaint, 0.85f - 0.35f * Smooth(x * 2, y * 2, 3, 131u));
      if (Inside(star, wx, wy)) return WithAlpha(kInkFaint, 0.10f);
      return engine::Color::clear();
    });
    return std::array<std::shared_ptr<engine::render::Sprite>, 2>{darkSprite, litSprite};
  }();
  return sprites[lit ? 1 : 0];
}

std::shared_ptr<engine::render::Sprite> InkBloomSprite(int frame) {
  static const std::array<std::shared_ptr<engine::render::Sprite>, kInkBloomFrames> frames = [] {
    std::array<std::shared_ptr<engine::render::Sprite>, kInkBloomFrames> out;
    for (int f = 0; f < kInkBloomFrames; ++f) {
      const float t = static_cast<float>(f) / (kInkBloomFrames - 1);
      // The ink runs outwards and thins: a ragged ring that widens, its inside drying first.
      const float outer = 22 + 26 * t, inner = outer * (0.25f + 0.45f * t), strength = 0.85f - 0.55f * t;
      out[f] = Paint(112, "ink-bloom-" + std::to_string(f), [=](float x, float y) {
        const float dx = x - 50, dy = y - 50;
        const float ang = std::atan2(dy, dx);
        const float ragged = 1 + 0.18f * (Smooth(std::cos(ang) * 9 + 20, std::sin(ang) * 9 + 20, 2.5f, 149u) - 0.5f);
        const float d = std::sqrt(dx * dx + dy * dy) / ragged;
        if (d > outer || d < inner) {
          // A few droplets thrown past the ring.
          const bool drop = d > outer && d < outer + 8 && Noise(int(x / 3), int(y / 3), 151u + f) > 0.985f;
          return drop ? WithAlpha(kVermilion, strength) : engine::Color::clear();
        }
        const float edge = std::min(d - inner, outer - d) / std::max(1.f, (outer - inner) * 0.5f);
        return WithAlpha(kVermilion, strength * std::min(1.f, edge * 2.5f) * (0.75f + 0.25f * Smooth(x, y, 5, 157u)));
      });
    }
    return out;
  }();
  return frames[static_cast<std::size_t>(std::clamp(frame, 0, kInkBloomFrames - 1))];
}

std::shared_ptr<engine::render::Sprite> CoinSprite() {
  static const std::shared_ptr<engine::render::Sprite> sprite = Paint(96, "coin", [](float x, float y) {
    const float dx = x - 50, dy = y - 50;
    const float d = std::sqrt(dx * dx + dy * dy) + (Smooth(x, y, 8, 163u) - 0.5f) * 2.f;
    const bool hole = std::fabs(dx) < 13 && std::fabs(dy) < 13;
    if (d > 45 || hole) return engine::Color::clear();
    const bool line = d > 40 || (std::fabs(dx) < 17 && std::fabs(dy) < 17);  // the rim and the hole's border
    return line ? WithAlpha(kInk, 0.9f) : WithAlpha(kGold, 0.9f - 0.2f * Smooth(x, y, 5, 167u));
  });
  return sprite;
}

std::shared_ptr<engine::render::Sprite> GemSprite() {
  static const std::shared_ptr<engine::render::Sprite> sprite = [] {
    // A cut stone: a flat crown over a pointed pavilion, its facets drawn in single strokes.
    const std::vector<P> outline = {{22, 30}, {78, 30}, {94, 46}, {50, 94}, {6, 46}};
    const std::vector<std::array<P, 2>> facets = {{{{6, 46}, {94, 46}}},
                                                  {{{36, 30}, {28, 46}}},
                                                  {{{64, 30}, {72, 46}}},
                                                  {{{28, 46}, {50, 94}}},
                                                  {{{72, 46}, {50, 94}}}};
    return Paint(96, "gem", [outline, facets](float x, float y) {
      const float wx = x + (Smooth(x, y, 7, 173u) - 0.5f) * 1.5f;
      if (!Inside(outline, wx, y)) return engine::Color::clear();
      float d = EdgeDistance(outline, wx, y);
      for (const auto& f : facets) d = std::min(d, SegmentDistance(f[0], f[1], wx, y) + 0.8f);
      if (d < 3.2f) return WithAlpha(kInk, 0.9f);
      return WithAlpha(kPaperDeep, 0.95f);
    });
  }();
  return sprite;
}

std::shared_ptr<engine::render::Sprite> FrameSprite(engine::Color ink, const std::string& name) {
  static std::map<std::string, std::shared_ptr<engine::render::Sprite>> made;
  auto& sprite = made[name];
  if (!sprite)
    sprite = Paint(96, name, [ink](float x, float y) {
      // Four strokes that overlap at the corners, heavier where the brush came down.
      const float wx = x + (Smooth(x, y, 8, 191u) - 0.5f) * 2.f, wy = y + (Smooth(y, x, 8, 193u) - 0.5f) * 2.f;
      const float edge = std::min(std::min(wx - 6, 94 - wx), std::min(wy - 6, 94 - wy));
      if (edge < 0 || edge > 7) return edge > 7 ? WithAlpha(ink, 0.08f) : engine::Color::clear();
      return WithAlpha(ink, 0.9f - 0.3f * Smooth(x * 1.5f, y * 1.5f, 4, 197u));
    });
  return sprite;
}

std::shared_ptr<engine::render::Sprite> DotSprite() {
  static const std::shared_ptr<engine::render::Sprite> sprite = Paint(48, "red-dot", [](float x, float y) {
    const float dx = x - 50, dy = y - 50;
    const float d = std::sqrt(dx * dx + dy * dy) + (Smooth(x, y, 12, 199u) - 0.5f) * 4.f;
    if (d > 44) return engine::Color::clear();
    return WithAlpha(kVermilion, d > 38 ? 0.98f : 0.9f);
  });
  return sprite;
}

std::shared_ptr<engine::render::Sprite> BrushArrowSprite() {
  static const std::shared_ptr<engine::render::Sprite> sprite = [] {
    const std::vector<P> head = {{18, 42}, {82, 42}, {50, 4}};
    return Paint(96, "brush-arrow", [head](float x, float y) {
      const float wobble = (Smooth(x, y, 6, 179u) - 0.5f) * 3.f;
      // A stroke that starts thin and dry at the bottom and thickens into the head.
      const float half = 5 + 7 * std::clamp((96 - y) / 60.f, 0.f, 1.f);
      const bool stem = y > 38 && y < 92 && std::fabs(x - 50 + wobble) < half;
      if (!stem && !Inside(head, x + wobble, y)) return engine::Color::clear();
      const float dry = y > 76 && Smooth(x * 2, y, 3, 181u) > 0.7f ? 0.45f : 0.95f;
      return WithAlpha(kVermilion, dry);
    });
  }();
  return sprite;
}

}  // namespace theme
