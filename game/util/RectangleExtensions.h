#pragma once
// Whether the mouse is over a UI rectangle.
#include "engine/ui/RectTransform.h"

namespace RectangleExtensions {

// The mouse position (screen pixels) inside the rectangle. Screen-space canvases need no camera.
bool RectangleContainsScreenPoint(const engine::ui::RectTransform* rect);

}  // namespace RectangleExtensions
