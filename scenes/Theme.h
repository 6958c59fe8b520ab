#pragma once
// The game's look: rice paper, ink and a vermilion seal. Textures are made here in code.
#include <memory>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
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

// A rice-paper sheet: warm ground with soft fibres and a faint vignette. Made once, shared.
std::shared_ptr<engine::render::Sprite> PaperSprite();
// A square seal: vermilion ground with a worn edge, for the title's stamp.
std::shared_ptr<engine::render::Sprite> SealSprite();

// A text that takes no clicks, its box centred at `pos` from the parent's centre (y up).
engine::ui::Text* AddText(engine::GameObject* parent, const char* name, const std::string& text, int size,
                          engine::Color color, engine::Vec2 pos, engine::Vec2 box,
                          engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);

}  // namespace theme
