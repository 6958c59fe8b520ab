/*
 * Maps a value in a range to the anchors of a fill and a handle, and pointer positions back to a
 * value. A drag becomes a fraction of the area the handle or fill moves in, which
 * SetNormalizedValue() turns into a value. Set() clamps, stores, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

float Slider::ClampValue(float v) const {
  float lo = minValue, hi = maxValue;
  // std::clamp needs its lower bound first, so a range given backwards is swapped.
  if (lo > hi) std::swap(lo, hi);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Rounded again on reading, since value_ may have been stored while wholeNumbers was off.
float Slider::value() const { return wholeNumbers ? std::round(value_) : value_; }

float Slider::normalizedValue() const {
  // An empty range would divide by zero below. A backwards one works: from 10 to 0, the value 7.5
  // gives 0.25.
  if (minValue == maxValue) return 0;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float v) { SetValue(Lerp(minValue, maxValue, Clamp01(v))); }

void Slider::Set(float v, bool sendCallback) {
  const float nv = ClampValue(v);
  // Compared after clamping, so pushing past an end already reached sends no callback.
  if (value_ == nv) return;
  value_ = nv;
  // Runs before the callback, so listeners find the rectangles matching the new value.
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(nv);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Writes the field directly, so fitting the value to the range here does not raise
  // onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (IsReversed()) (a == 0 ? mn.x : mn.y) = 1 - n;
    else (a == 0 ? mx.x : mx.y) = n;
    fill->anchorMin = mn;
    fill->anchorMax = mx;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    const float p = IsReversed() ? 1 - n : n;
    (a == 0 ? mn.x : mn.y) = p;
    (a == 0 ? mx.x : mx.y) = p;
    // Both anchors meet at one point along the slider's axis, so the handle's length there comes
    // from its size delta alone.
    handle->anchorMin = mn;
    handle->anchorMax = mx;
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // Positions are measured in the rectangle the handle (or else the fill) moves in.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area)
    if (RectTransform* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
  if (!area) area = rectTransform();
  if (!area) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, &local)) return;
  const Rect r = area->rect();
  const int a = axis();
  const float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  local = local - offset_;
  // In an area 200 wide with its left edge at -100, a local x of 50 gives 150 / 200 = 0.75, or
  // 0.25 when reversed.
  float v = Clamp01(((a == 0 ? local.x - r.x : local.y - r.y)) / size);
  if (IsReversed()) v = 1 - v;
  SetNormalizedValue(v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  Selectable::OnPointerDown(eventData);
  // Cleared on each accepted press, so a press beside the handle is not shifted by an earlier
  // grab.
  offset_ = {};
  // Grabbing the handle keeps it where it was grabbed instead of jumping its centre to the pointer.
  if (RectTransform* h = handleRect.get();
      h && RectTransformUtility::RectangleContainsScreenPoint(h, eventData.position)) {
    Vec2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, eventData.position, &local)) offset_ = local;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine::ui
