#pragma once
// The game's look: rice paper, ink and a vermilion seal. Textures are made here in code.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/pixel/Texture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace theme {

constexpr engine::Color kPaper = engine::Color::FromHex(0xF3ECDD);
constexpr engine::Color kPaperDeep = engine::Color::FromHex(0xE6DCC6);
constexpr engine::Color kInk = engine::Color::FromHex(0x1F1B16);
constexpr engine::Color kInkSoft = engine::Color::FromHex(0x5A5147);
constexpr engine::Color kInkFaint = engine::Color::FromHex(0x9A8F80);
// The quiet words on paper, cards and washes (hints, counts, captions): as far from the ink as a
// word can stand and still be read at 4.5:1 on the darkest paper. kInkFaint is for words on ink.
constexpr engine::Color kInkQuiet = engine::Color::FromHex(0x625A4F);
constexpr engine::Color kVermilion = engine::Color::FromHex(0xB8322A);
// The seal's red as ink for words (a lost run's verdict, a warning line): the seal's own red is a
// little light for small words on paper.
constexpr engine::Color kSealInk = engine::Color::FromHex(0x9E271E);
constexpr engine::Color kGold = engine::Color::FromHex(0xB08D57);
// A card laid on the paper, the thin rules on it, the wash of a quiet button, and the veil that
// dims what lies behind a panel.
constexpr engine::Color kCard = engine::Color::FromHex(0xF8F3E7);
constexpr engine::Color kRule = engine::Color::FromHex(0xCDBFA5);
constexpr engine::Color kButtonWash = engine::Color::FromHex(0xE7DCC5);
constexpr engine::Color kScrim{0.10f, 0.09f, 0.08f, 0.55f};

// Deterministic noise for the pictures made in code, so they look the same on every run: a hash,
// its value at a pixel (0 … 1), and the same smoothed over a grid of `cell` pixels; To8 turns
// 0 … 1 into a byte. Inline: the painters call them for every pixel.
inline uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
inline float Noise(int x, int y, uint32_t seed) {
  return static_cast<float>(Hash(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed) &
                            0xFFFF) /
         65535.f;
}
inline float Smooth(float x, float y, float cell, uint32_t seed) {
  const float fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed);
  const float c = Noise(ix, iy + 1, seed), d = Noise(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}
// Rounds half away from zero as lround does; in double, where adding the half is exact.
inline uint8_t To8(float v) {
  return static_cast<uint8_t>(static_cast<int>(static_cast<double>(std::fmin(1.f, std::fmax(0.f, v)) * 255.f) + 0.5));
}

// A rice-paper sheet: warm ground with soft fibres and a faint vignette. Made once, shared.
std::shared_ptr<engine::render::Sprite> PaperSprite();
// A square seal: vermilion ground with a worn edge, for the title's stamp.
std::shared_ptr<engine::render::Sprite> SealSprite();
// The same seal drawn at `size` × `size` pixels (the game's icon).
std::shared_ptr<engine::pixel::Texture> SealTexture(int size);

}  // namespace theme
