#include "game/scenes/Art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/StopSignals.h"
#include "engine/core/Utf8.h"
#include "engine/pixel/Texture.h"
#include "engine/text/Font.h"
#include "game/scenes/Theme.h"

namespace art {
namespace {

using engine::pixel::Rgba8;
using engine::pixel::Texture;
using theme::Noise;
using theme::Smooth;
using theme::To8;

// Half the design screen: shown full-screen, the strokes stay soft rather than blocky.
constexpr int kW = 540, kH = 960;
constexpr float S = 2;  // the pictures are drawn in units of a 270 × 480 sheet

// A sheet of the game's paper to paint on: the paper's own grain, each fibre two pixels wide.
std::shared_ptr<Texture> Sheet(const Texture& paper) {
  auto tex = std::make_shared<Texture>(kW, kH);
  uint8_t* out = tex->MutablePixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgba8 p = paper.GetPixel(x * paper.width() / kW, y * paper.height() / kH);
      uint8_t* o = out + (y * kW + x) * 4;
      o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = 255;
    }
  return tex;
}

// Lays ink of density `a` (0 … 1) over a pixel of `px` (the sheet's pixels); the grain lets a
// little paper through.
void Ink(uint8_t* px, int x, int y, float a, engine::Color ink = theme::kInk) {
  if (a <= 0.002f) return;
  a = std::min(1.f, a) * (0.9f + 0.1f * Noise(x, y, 401u));
  uint8_t* o = px + (y * kW + x) * 4;
  o[0] = To8(o[0] / 255.f * (1 - a) + ink.r * a);
  o[1] = To8(o[1] / 255.f * (1 - a) + ink.g * a);
  o[2] = To8(o[2] / 255.f * (1 - a) + ink.b * a);
}

// Every pixel of the sheet with its position in sheet units.
template <class F>
void EachPixel(F&& f) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) f(x, y, (x + 0.5f) / S, (y + 0.5f) / S);
}

// How much of a pixel lies on the inner side of an edge `d` units away (negative: inside).
float Soft(float d) { return std::clamp(0.5f - d * S, 0.f, 1.f); }

std::shared_ptr<engine::render::Sprite> Mountains(const Texture& paper) {
  auto t = Sheet(paper);
  uint8_t* px = t->MutablePixels();
  struct Range {
    float base, height, cell, strength;
    uint32_t seed;
  };
  // Far to near: each range lighter the farther it is, its foot lost in the mist.
  const Range ranges[] = {{220, 70, 55, 0.16f, 3}, {285, 80, 40, 0.3f, 5}, {350, 95, 30, 0.55f, 7}};
  std::vector<float> ridge(kW);
  for (const Range& r : ranges) {
    for (int x = 0; x < kW; ++x) {
      const float u = (x + 0.5f) / S;
      ridge[x] = r.base -
                 r.height * (Smooth(u, 0, r.cell, r.seed) * 0.8f + Smooth(u, 0, r.cell / 3, r.seed + 1) * 0.2f);
    }
    EachPixel([&](int x, int y, float u, float v) {
      const float edge = Soft(ridge[x] - v);
      if (edge <= 0) return;
      const float below = std::max(0.f, v - ridge[x]) / 90.f;
      if (below > 3.5f) return;  // lost in the mist
      Ink(px, x, y, edge * r.strength * std::exp(-below * 1.6f) * (0.75f + 0.25f * Smooth(u, v, 9, r.seed + 2)));
    });
  }
  // Two wild geese far off.
  EachPixel([&](int x, int y, float u, float v) {
    if (v < 110 || v > 140) return;
    for (int i = 0; i < 2; ++i) {
      const float cx = 70 + i * 16, cy = 120 + i * 6;
      if (std::abs(u - cx) > 6) continue;
      const float wing = cy + std::abs(u - cx) * 0.45f;
      Ink(px, x, y, 0.55f * Soft(std::abs(v - wing) - 0.7f));
    }
  });
  return engine::render::Sprite::FromTexture(t, "远山");
}

std::shared_ptr<engine::render::Sprite> Bamboo(const Texture& paper) {
  auto t = Sheet(paper);
  uint8_t* px = t->MutablePixels();
  struct Stalk {
    float x, width, lean, strength;
  };
  const Stalk stalks[] = {{60, 9, 14, 0.35f}, {150, 12, -10, 0.75f}, {205, 8, 20, 0.5f}};
  // Leaves: long tapering strokes in fans, pointing down and aside as bamboo leaves hang.
  struct Leaf {
    float x, y, ca, sa, len, side, strength;
  };
  std::vector<Leaf> leaves;
  const float fans[][3] = {{150, 110, 0.8f}, {60, 190, 0.4f}, {205, 250, 0.55f}, {150, 330, 0.7f}};
  for (const auto& f : fans)
    for (int k = 0; k < 4; ++k) {
      const float angle = 0.6f + k * 0.55f + Noise(int(f[0]), k, 13u) * 0.3f;
      leaves.push_back(
          {f[0], f[1], std::cos(angle), std::sin(angle), 46 + 14 * Noise(int(f[1]), k, 17u), k % 2 ? 1.f : -1.f, f[2]});
    }
  EachPixel([&](int x, int y, float u, float v) {
    float a = 0;
    for (const Stalk& s : stalks) {
      const float k = 1 - v / 480.f;
      const float d = std::abs(u - (s.x + s.lean * k * k)) / s.width;
      if (d > 1.1f) continue;
      // The node between two sections is a pale gap; a dry brush drags along the stalk.
      const bool joint = std::fmod(v, 68.f) < 1.5f;
      const float dry = joint ? 0 : Smooth(u * 2, v * 0.2f, 4, 11u);
      const float body = joint ? 0.05f : s.strength * (0.7f + 0.3f * dry) * (1 - d * d * 0.5f);
      a = std::max(a, body * Soft((d - 1) * s.width));
    }
    for (const Leaf& l : leaves) {
      if (std::abs(u - l.x) > l.len || std::abs(v - l.y) > l.len) continue;
      const float dx = (u - l.x) * l.side, dy = v - l.y;
      const float along = dx * l.ca + dy * l.sa, across = -dx * l.sa + dy * l.ca;
      if (along < 0 || along > l.len) continue;
      // Fat near the stem, sharp at the tip.
      const float half = 5.5f * std::sin(3.14159f * std::min(1.f, along / l.len * 1.15f));
      a = std::max(a, l.strength * (1 - std::abs(across) / (half + 1) * 0.4f) * Soft(std::abs(across) - half));
    }
    Ink(px, x, y, a);
  });
  return engine::render::Sprite::FromTexture(t, "竹影");
}

std::shared_ptr<engine::render::Sprite> Boat(const Texture& paper) {
  auto t = Sheet(paper);
  uint8_t* px = t->MutablePixels();
  std::vector<float> hills(kW);
  for (int x = 0; x < kW; ++x) hills[x] = 262 - 22 * Smooth((x + 0.5f) / S, 0, 45, 29u);
  const float mx = 190, my = 110, mr = 34;  // the moon
  const float bx = 95, by = 345;            // the boat
  EachPixel([&](int x, int y, float u, float v) {
    float a = 0;
    // The moon: a disc left paper-white inside a faint wash of sky, its rim a hair of ink.
    const float d = std::hypot(u - mx, v - my);
    if (v < 240) a = std::max(a, 0.12f * std::clamp((d - mr) / 60.f, 0.f, 1.f) * (1 - v / 240.f));
    a = std::max(a, 0.2f * Soft(std::abs(d - mr) - 0.6f));
    // Far hills on the horizon, and the water below them in long thin strokes.
    if (v < 270) a = std::max(a, 0.22f * Soft(hills[x] - v) * Soft(v - 270));
    if (v >= 285) {
      const float row = std::fmod(v - 285, 9.f);
      const float s = row < 2.5f ? Smooth(u, v - row, 18, 31u) : 0;
      if (s > 0.55f) a = std::max(a, (s - 0.55f) * 0.9f * (0.5f + v / 480.f) * Soft(std::abs(row - 1) - 0.6f));
    }
    // The boat: a thin curved hull with a seated fisher in a hat, and its broken shadow below.
    const float du = u - bx;
    if (std::abs(du) <= 34) {
      const float lift = du * du / 190.f;
      a = std::max(a, 0.85f * Soft(std::abs(v - (by - lift + 3)) - 3));
      if (std::abs(du) < 26 && std::fmod(std::abs(du), 3.f) < 1.4f)
        a = std::max(a, 0.25f * Soft(std::abs(v - (by + 14 + lift / 2)) - 0.6f));
    }
    if (v > by - 16 && v < by) a = std::max(a, 0.8f * Soft(std::abs(u - (bx + 6)) - 2.2f));
    if (std::abs(u - (bx + 6)) <= 10) {
      const float brim = by - 16 - (10 - std::abs(u - (bx + 6))) / 2.5f;
      a = std::max(a, 0.7f * Soft(std::abs(v - brim) - 0.8f));
    }
    Ink(px, x, y, a);
  });
  return engine::render::Sprite::FromTexture(t, "孤舟");
}

// A vermilion seal with its characters cut out, laid out in columns read right to left.
std::shared_ptr<engine::render::Sprite> Seal(int w, int h, const std::string& chars, int columns, int rows,
                                             const char* name) {
  auto t = std::make_shared<Texture>(w, h);
  const float margin = std::min(w, h) * 0.09f;
  const float cellW = (w - 2 * margin) / columns, cellH = (h - 2 * margin) / rows;
  std::vector<float> cut(static_cast<std::size_t>(w * h), 0.f);
  if (const auto& font = engine::text::Font::Default()) {
    const std::u32string cps = engine::ToUtf32(chars);
    const int size = static_cast<int>(std::min(cellW, cellH) * 0.92f);
    const engine::text::FontMetrics m = font->Metrics(size, engine::text::FontStyle::Bold);
    for (std::size_t i = 0; i < cps.size(); ++i) {
      const int col = columns - 1 - static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
      const engine::text::Glyph g = font->GetGlyph(cps[i], size, engine::text::FontStyle::Bold);
      if (!g.bitmap) continue;
      const float cx = margin + (col + 0.5f) * cellW, cy = margin + (row + 0.5f) * cellH;
      const int ox = static_cast<int>(cx - g.bitmap->width() / 2.f);
      const int oy = static_cast<int>(cy - m.height / 2.f) + g.offsetY;
      for (int y = 0; y < g.bitmap->height(); ++y)
        for (int x = 0; x < g.bitmap->width(); ++x) {
          const int px = ox + x, py = oy + y;
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          float& c = cut[static_cast<std::size_t>(py * w + px)];
          c = std::max(c, g.bitmap->GetPixel(x, y).a / 255.f);
        }
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Worn stone: the edge wavers, and the ground lets some paper through in specks.
      const float edge = 3.f + 4.f * Smooth(float(x + y), float(x - y), 11.f, 73u);
      const bool inside = x > edge && y > edge && x < w - edge && y < h - edge;
      const float wear = Smooth(float(x), float(y), 4.f, 89u);
      float a = inside ? (wear > 0.88f ? 0.5f : 0.94f) : 0.f;
      a *= 1 - cut[static_cast<std::size_t>(y * w + x)];
      const engine::Color v = theme::kVermilion;
      t->SetPixel(x, y, {To8(v.r), To8(v.g), To8(v.b), To8(a)});
    }
  return engine::render::Sprite::FromTexture(t, name);
}

}  // namespace

namespace {

// The pictures being painted. The painter fills its own slots and touches nothing the main thread
// sees; the main thread takes the slots only after joining it. One painter, so the pictures are
// not all half-painted in memory at once.
struct Painting {
  std::vector<std::shared_ptr<engine::render::Sprite>> shown;
  std::vector<std::shared_ptr<engine::render::Sprite>> painted;
  std::thread painter;
  // Seals cut with the font, which only the main thread may use: painted when the rest is taken.
  std::vector<
      std::pair<std::shared_ptr<engine::render::Sprite>, std::function<std::shared_ptr<engine::render::Sprite>()>>>
      seals;
  bool finished = false;

  ~Painting() {
    if (painter.joinable()) painter.join();
  }
};

Painting& Pictures() {
  static Painting p;
  return p;
}

// A stand-in of the picture's size and name until it is painted.
std::shared_ptr<engine::render::Sprite> Blank(int w, int h, const char* name) {
  return engine::render::Sprite::FromTexture(std::make_shared<Texture>(w, h), name);
}

std::shared_ptr<engine::render::Sprite> SealLater(int w, int h, const std::string& chars, int columns, int rows,
                                                  const char* name) {
  Painting& p = Pictures();
  if (p.finished) return Seal(w, h, chars, columns, rows, name);
  auto shown = Blank(w, h, name);
  p.seals.emplace_back(shown, [=] { return Seal(w, h, chars, columns, rows, name); });
  return shown;
}

}  // namespace

const std::vector<std::shared_ptr<engine::render::Sprite>>& LoadingPictures() {
  Painting& p = Pictures();
  if (!p.shown.empty()) return p.shown;
  // Each painter holds the paper it starts from, so nothing it reads goes away before it ends,
  // even at exit.
  const std::shared_ptr<const Texture> paper = theme::PaperSprite()->texture;
  using Paint = std::shared_ptr<engine::render::Sprite> (*)(const Texture&);
  static constexpr Paint kPaint[] = {Mountains, Bamboo, Boat};
  static constexpr const char* kNames[] = {"远山", "竹影", "孤舟"};
  p.painted.resize(std::size(kPaint));
  // Until then they show the bare sheet they are painted on (no memory of their own).
  for (const char* name : kNames) {
    auto sheet = std::make_shared<engine::render::Sprite>(*theme::PaperSprite());
    sheet->name = name;
    p.shown.push_back(std::move(sheet));
  }
  p.painter = std::thread([&slots = p.painted, paper] {
    engine::KeepStopSignalsOffThisThread();
    for (std::size_t i = 0; i < std::size(kPaint); ++i) slots[i] = kPaint[i](*paper);
  });
  return p.shown;
}

void FinishPictures() {
  Painting& p = Pictures();
  if (p.finished) return;
  p.finished = true;
  if (p.painter.joinable()) p.painter.join();
  for (std::size_t i = 0; i < p.painted.size(); ++i)
    if (p.painted[i]) *p.shown[i] = *p.painted[i];
  for (auto& [shown, paint] : p.seals)
    if (auto painted = paint()) *shown = *painted;
  p.painted.clear();
  p.seals.clear();
}

std::shared_ptr<engine::render::Sprite> StudioSeal() {
  static const auto seal = SealLater(192, 192, "墨白出品", 2, 2, "墨白出品");
  return seal;
}

std::shared_ptr<engine::render::Sprite> TitleSeal() {
  static const auto seal = SealLater(120, 300, "道空悟", 1, 3, "道空悟");
  return seal;
}

}  // namespace art
