#include "game/shell/SafeArea.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/UI.h"

void SafeArea::Awake() {
  if (!rect) rect = engine::ui::RectOf(this);
}

void SafeArea::Start() {
  if (rect) {
    const float H = float(engine::Screen::height());
    engine::Rect safe = engine::Screen::safeArea();
    // A safe area reaching past the screen is taken as far as the screen goes.
    const float lower = std::clamp(safe.yMin(), 0.f, H);
    const float upper = std::clamp(safe.yMax(), lower, H);
    const float top = (H - upper) * 0.5f;
    const float bottom = lower * 0.5f;
    rect->sizeDelta = {0, -(top + bottom)};
    rect->localPosition = {0, (bottom - top) * 0.5f, 0};
  }
  StartEndFun.Called(Listen::Param{});
}
