/*
 * Tests the mouse position at the time of the call against a UI rectangle, without a camera.
 */
#include "game/util/RectangleExtensions.h"

#include "engine/input/Input.h"

namespace RectangleExtensions {

bool RectangleContainsScreenPoint(const engine::ui::RectTransform* rect) {
  return engine::ui::RectTransformUtility::RectangleContainsScreenPoint(rect, engine::Input::mousePosition());
}

}  // namespace RectangleExtensions
