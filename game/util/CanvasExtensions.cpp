/*
 * Converts the current mouse position into the rectangle's local space and tests it there; `local`
 * is read only once the conversion has succeeded.
 */
#include "game/util/CanvasExtensions.h"

#include "engine/input/Input.h"

namespace CanvasExtensions {

bool IsMouseOverUI(const engine::ui::Canvas* /*canvas*/, const engine::ui::RectTransform* rect) {
  engine::Vec2 local;
  return engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, engine::Input::mousePosition(),
                                                                              &local) &&
         rect->rect().Contains(local);
}

}  // namespace CanvasExtensions
