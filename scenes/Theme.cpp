#include "scenes/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace theme {

std::shared_ptr<engine::render::Sprite> PaperSprite() {
  static std::shared_ptr<engine::render::Sprite> sprite = [] {
    // A quarter of the design size; the canvas scales it up, which softens the grain nicely.
    const int w = 270, h = 480;
    auto tex = std::make_shared<engine::pixel::Texture>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float cloud = Smooth(float(x), float(y), 60.f, 11u) * 0.6f + Smooth(float(x), float(y), 17.f, 23u) * 0.4f;
        // Fibres: long, thin streaks running mostly along the sheet.
        const float fibre = Smooth(x * 0.35f, y * 3.0f, 6.f, 37u);
        const float grain = Noise(x, y, 53u);
        const float dx = (x - w * 0.5f) / (w * 0.5f), dy = (y - h * 0.5f) / (h * 0.5f);
        const float vignette = 1.f - 0.06f * (dx * dx + dy * dy);
        float shade = 1.f - 0.035f * cloud - 0.02f * (fibre > 0.82f ? (fibre - 0.82f) * 5.f : 0.f) - 0.012f * grain;
        shade *= vignette;
        tex->SetPixel(x, y, {To8(kPaper.r * shade), To8(kPaper.g * shade), To8(kPaper.b * shade), 255});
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
