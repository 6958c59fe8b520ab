/*
 * Forces layout immediately: both group functions only look up their rectangle and pass it to
 * ForceUpdate, which runs the canvas pass before the rebuild.
 */
#include "game/util/LayoutExtensions.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace LayoutExtensions {

void ForceUpdate(engine::ui::RectTransform* rect) {
  engine::ui::Canvas::ForceUpdateCanvases();
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void LayoutGroupForceUpdate(engine::ui::HorizontalOrVerticalLayoutGroup* group) {
  ForceUpdate(engine::ui::RectOf(group));
}

void Update(engine::ui::LayoutGroup* group) { ForceUpdate(engine::ui::RectOf(group)); }

}  // namespace LayoutExtensions
