#pragma once
// Pictures the lobby's widgets paint for themselves, in the seal's worn ink.
#include <memory>
#include <string>

#include "engine/core/Math.h"

#include "engine/render/Sprite.h"

namespace theme {

// The energy star: lit, a star of vermilion seal ink; dark, its outline in faint ink. 112 × 112.
std::shared_ptr<engine::render::Sprite> StarSprite(bool lit);
// The bloom of ink that spreads as a star lights, frame 0 … kInkBloomFrames − 1 (clamped).
inline constexpr int kInkBloomFrames = 4;
std::shared_ptr<engine::render::Sprite> InkBloomSprite(int frame);
// A copper coin with its square hole, and a cut gem, for the currency bar. 96 × 96.
std::shared_ptr<engine::render::Sprite> CoinSprite();
std::shared_ptr<engine::render::Sprite> GemSprite();
// A square frame brushed in `ink` (an item's quality, say), made once per name. 96 × 96.
std::shared_ptr<engine::render::Sprite> FrameSprite(engine::Color ink, const std::string& name);
// A drop of vermilion ink: the notification dot. 48 × 48.
std::shared_ptr<engine::render::Sprite> DotSprite();
// A brush stroke pointing up, for markers. 96 × 96.
std::shared_ptr<engine::render::Sprite> BrushArrowSprite();

}  // namespace theme
