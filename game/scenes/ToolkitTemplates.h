#pragma once
// The templates of the development toolkit's widgets: tabs and their pages, chat bubbles (plain
// and with an expression) and route arrows. Bubbles and arrows are meant for a world-space canvas
// scaled to 100 canvas pixels per world unit.
#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace scenes {

// Registers "Import/ChatBubble/ChatBubble", "Import/ChatBubble/ChatBubble_Mood" and
// "Import/RouteArrow/RouteArrow" (once per process).
void RegisterToolkitTemplates();

// A tab: a toggle with a background, a checkmark and a caption, carrying an ID_TabToggle.
engine::Template TabToggleTemplate();
// A page: a panel with a text "Content".
engine::Template TabPageTemplate();

// The toolkit's shapes, white, for tinting: a rounded rectangle (nine-sliced) and a disc.
std::shared_ptr<engine::render::Sprite> RoundedSprite();
std::shared_ptr<engine::render::Sprite> DiscSprite();

}  // namespace scenes
