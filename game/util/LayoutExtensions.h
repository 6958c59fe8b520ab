#pragma once
// Forced layout rebuilds, for code that needs correct sizes in the same frame (a freshly filled
// list, a tip whose text just changed).
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace LayoutExtensions {

// Brings every canvas up to date, then rebuilds the layout of `rect` and its children at once.
void ForceUpdate(engine::ui::RectTransform* rect);
// ForceUpdate on the group's own rectangle.
void LayoutGroupForceUpdate(engine::ui::HorizontalOrVerticalLayoutGroup* group);
void Update(engine::ui::LayoutGroup* group);

}  // namespace LayoutExtensions
