#pragma once
// The game's look: rice paper, ink and a vermilion seal. Textures are made here in code.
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
constexpr engine::Color kVermilion = engine::Color::FromHex(0xB8322A);
constexpr engine::Color kGold = engine::Color::FromHex(0xB08D57);
// A card laid on the paper, the thin rules on it, the wash of a quiet button, and the veil that
// dims what lies behind a panel.
constexpr engine::Color kCard = engine::Color::FromHex(0xF8F3E7);
constexpr engine::Color kRule = engine::Color::FromHex(0xCDBFA5);
constexpr engine::Color kButtonWash = engine::Color::FromHex(0xE7DCC5);
constexpr engine::Color kScrim{0.10f, 0.09f, 0.08f, 0.55f};

// A rice-paper sheet: warm ground with soft fibres and a faint vignette. Made once, shared.
std::shared_ptr<engine::render::Sprite> PaperSprite();
// A square seal: vermilion ground with a worn edge, for the title's stamp.
std::shared_ptr<engine::render::Sprite> SealSprite();
// The same seal drawn at `size` × `size` pixels (the game's icon).
std::shared_ptr<engine::pixel::Texture> SealTexture(int size);

}  // namespace theme
