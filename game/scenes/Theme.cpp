#include "game/scenes/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace theme {

namespace {

// Smooth(x · kx, y · ky, cell, seed) at every pixel of a sheet, with Smooth's own arithmetic but
// each column's and row's weights and each lattice corner's noise worked out once.
class SmoothField {
 public:
  SmoothField(int w, int h, float kx, float ky, float cell, uint32_t seed)
      : cols_(Axis(w, kx, cell)), rows_(Axis(h, ky, cell)) {
    x0_ = cols_.front().i, y0_ = rows_.front().i;
    nx_ = cols_.back().i - x0_ + 2;
    const int ny = rows_.back().i - y0_ + 2;
    noise_.resize(static_cast<size_t>(nx_) * ny);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx_; ++i) noise_[static_cast<size_t>(j) * nx_ + i] = Noise(x0_ + i, y0_ + j, seed);
  }
  float At(int x, int y) const {
    const Step& c = cols_[static_cast<size_t>(x)];
    const Step& r = rows_[static_cast<size_t>(y)];
    const float* n = &noise_[static_cast<size_t>(r.i - y0_) * nx_ + (c.i - x0_)];
    const float a = n[0], b = n[1], cc = n[nx_], d = n[nx_ + 1];
    return (a + (b - a) * c.t) * (1 - r.t) + (cc + (d - cc) * c.t) * r.t;
  }

 private:
  struct Step {
    int i;
    float t;
  };
  static std::vector<Step> Axis(int n, float k, float cell) {
    std::vector<Step> out(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) {
      const float f = v * k / cell;
      const int i = static_cast<int>(std::floor(f));
      float t = f - i;
      t = t * t * (3 - 2 * t);
      out[static_cast<size_t>(v)] = {i, t};
    }
    return out;
  }
  std::vector<Step> cols_, rows_;
  std::vector<float> noise_;
  int x0_ = 0, y0_ = 0, nx_ = 0;
};

}  // namespace

std::shared_ptr<engine::render::Sprite> PaperSprite() {
  static std::shared_ptr<engine::render::Sprite> sprite = [] {
    // A quarter of the design size; the canvas scales it up, which softens the grain nicely.
    const int w = 270, h = 480;
    const SmoothField broad(w, h, 1.f, 1.f, 60.f, 11u), fine(w, h, 1.f, 1.f, 17.f, 23u);
    // Fibres: long, thin streaks running mostly along the sheet.
    const SmoothField fibres(w, h, 0.35f, 3.0f, 6.f, 37u);
    auto tex = std::make_shared<engine::pixel::Texture>(w, h);
    uint8_t* px = tex->MutablePixels();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float cloud = broad.At(x, y) * 0.6f + fine.At(x, y) * 0.4f;
        const float fibre = fibres.At(x, y);
        const float grain = Noise(x, y, 53u);
        const float dx = (x - w * 0.5f) / (w * 0.5f), dy = (y - h * 0.5f) / (h * 0.5f);
        const float vignette = 1.f - 0.06f * (dx * dx + dy * dy);
        float shade = 1.f - 0.035f * cloud - 0.02f * (fibre > 0.82f ? (fibre - 0.82f) * 5.f : 0.f) - 0.012f * grain;
        shade *= vignette;
        uint8_t* o = px + (static_cast<size_t>(y) * w + x) * 4;
        o[0] = To8(kPaper.r * shade), o[1] = To8(kPaper.g * shade), o[2] = To8(kPaper.b * shade), o[3] = 255;
      }
    }
    return engine::render::Sprite::FromTexture(tex, "paper");
  }();
  return sprite;
}

std::shared_ptr<engine::pixel::Texture> SealTexture(int size) {
  const int n = std::max(size, 1);
  auto tex = std::make_shared<engine::pixel::Texture>(n, n);
  // Drawn on a 96-pixel square and scaled, so the seal wears the same at every size.
  const float k = 96.f / static_cast<float>(n);
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) * k - 0.5f, y = (static_cast<float>(py) + 0.5f) * k - 0.5f;
      // Worn ink: the edge wavers and the ground lets a little paper through.
      const float edge = 4.f + 3.f * Smooth(x + y, x - y, 9.f, 71u);
      const bool inside = x > edge && y > edge && x < 96.f - edge && y < 96.f - edge;
      const float wear = Smooth(x, y, 5.f, 83u);
      const float alpha = inside ? (wear > 0.86f ? 0.55f : 0.93f) : 0.f;
      tex->SetPixel(px, py, {To8(kVermilion.r), To8(kVermilion.g), To8(kVermilion.b), To8(alpha)});
    }
  }
  return tex;
}

std::shared_ptr<engine::render::Sprite> SealSprite() {
  static std::shared_ptr<engine::render::Sprite> sprite = engine::render::Sprite::FromTexture(SealTexture(96), "seal");
  return sprite;
}

}  // namespace theme
