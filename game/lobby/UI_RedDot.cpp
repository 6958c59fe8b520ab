/*
 * Shows and hides the dot through its canvas group's alpha alone; without a group both calls do
 * nothing.
 */
#include "game/lobby/UI_RedDot.h"

void UI_RedDot::Start() {
  CanvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  Image = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
  隐藏();
}

void UI_RedDot::显示() {
  if (CanvasGroup) CanvasGroup->alpha = 1;
}

void UI_RedDot::隐藏() {
  if (CanvasGroup) CanvasGroup->alpha = 0;
}
