#pragma once
// Mouse tests against a canvas's rectangles.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace CanvasExtensions {

// Whether the mouse position, taken into the rectangle's local space, lies inside it (false when
// the rectangle cannot be inverted, e.g. at scale 0). The canvas is screen-space: its world is
// screen pixels, so it needs no camera for the conversion.
bool IsMouseOverUI(const engine::ui::Canvas* canvas, const engine::ui::RectTransform* rect);

}  // namespace CanvasExtensions
