#include "game/shell/SafeArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

float SafeArea::CanvasScale() {
  if (!canvas_)
    if (auto* c = GetComponentInParent<engine::ui::Canvas>())
      canvas_ = engine::Ref<engine::ui::Canvas>(c->rootCanvas());
  const float s = canvas_ ? canvas_->scaleFactor() : 1.f;
  return s > 0 && std::isfinite(s) ? s : 1.f;
}

void SafeArea::Awake() {
  if (!rect) rect = engine::ui::RectOf(this);
  // A measured rectangle is right from the first layout: what is placed in it reads it then.
  if (inCanvasUnits) Apply();
}

void SafeArea::Start() {
  if (inCanvasUnits) {
    if (!applied_) Apply();
  } else if (rect) {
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

void SafeArea::LateUpdate() { ApplyIfChanged(); }

void SafeArea::ApplyIfChanged() {
  if (inCanvasUnits && (!applied_ || ScreenShape::Current() != appliedFor_ || CanvasScale() != appliedScale_)) Apply();
}

void SafeArea::Apply() {
  if (!rect) rect = engine::ui::RectOf(this);
  if (!rect) return;
  applied_ = true;
  appliedFor_ = ScreenShape::Current();
  appliedScale_ = CanvasScale();
  const float k = 1 / appliedScale_;
  float left = appliedFor_.left() * k, right = appliedFor_.right() * k;
  float top = appliedFor_.top() * k, bottom = appliedFor_.bottom() * k;
  // Held to its shapes: what the bound takes off is shared by both sides, centred in the safe part.
  const float w = appliedFor_.safe.width * k, h = appliedFor_.safe.height * k;
  if (maxAspect > 0 && w > h * maxAspect) {
    const float cut = (w - h * maxAspect) / 2;
    left += cut;
    right += cut;
  }
  if (minAspect > 0 && h * minAspect > w) {
    const float cut = (h - w / minAspect) / 2;
    top += cut;
    bottom += cut;
  }
  rect->SetAnchors({0, 0}, {1, 1});
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {-(left + right), -(top + bottom)};
  rect->localPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f, rect->localPosition.z};
}
