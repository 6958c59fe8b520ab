/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and matrix, and
 * converts wanted sizes, offsets and insets back into those fields. The methods ending in "In"
 * work from a parent rectangle the caller passes; rect() and LocalMatrix() give them parentRect(),
 * which asks the parent for its own rect() and so climbs the chain of RectTransform parents on
 * each call. Corner and screen point queries build on rect() and LocalToWorld().
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With no size delta and a zero position the result matches the parent whatever the pivot,
  // because the anchor reference point moves with the pivot.
  sizeDelta = {0, 0};
  SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::offsetMin() const {
  const Vec2 a = anchoredPosition();
  return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  const Vec2 a = anchoredPosition();
  return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and holds the upper-right one. With width 100, pivot 0.5 and
// position 0, moving the corner by 20 gives width 80 and position 10, so the right edge stays at
// 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 off = v - offsetMin();
  sizeDelta = sizeDelta - off;
  SetAnchoredPosition(anchoredPosition() + Vec2(off.x * (1 - pivot.x), off.y * (1 - pivot.y)));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 off = v - offsetMax();
  sizeDelta = sizeDelta + off;
  // The pivot shifts by its own fraction of the growth, which leaves offsetMin() unchanged.
  SetAnchoredPosition(anchoredPosition() + Vec2(off.x * pivot.x, off.y * pivot.y));
}

Rect RectTransform::parentRect() const {
  const auto* p = AsRect(parent());
  return p ? p->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& pr) const {
  // While a canvas drives this rectangle, anchors, pivot and size delta are ignored and the
  // rectangle is centred on its origin.
  if (Canvas::Drive d; drivingCanvas_ && drivingCanvas_->Driving(d))
    return Rect(-0.5f * d.size.x, -0.5f * d.size.y, d.size.x, d.size.y);
  // Parent width 200, anchors 0.25 and 0.75 and a size delta of 20 give 100 + 20 = 120.
  const float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  const float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
  return {pr.x + pr.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
          pr.y + pr.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
}

Affine2 RectTransform::LocalMatrixIn(const Rect& pr) const {
  if (Canvas::Drive d; drivingCanvas_ && drivingCanvas_->Driving(d))
    return Affine2::TRS({pr.x + d.position.x, pr.y + d.position.y}, 0, {d.scale, d.scale});
  return Affine2::TRS(AnchorReferenceIn(pr) + anchoredPosition(), localEulerZ, {localScale.x, localScale.y});
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Affine2 RectTransform::LocalMatrix() const { return LocalMatrixIn(parentRect()); }

Vec2 RectTransform::parentSpacePosition() const {
  const Affine2 m = LocalMatrix();
  return {m.tx, m.ty};
}

// Undoes parentSpacePosition() as long as no canvas drives the rectangle.
void RectTransform::SetParentSpacePosition(Vec2 p) { SetAnchoredPosition(p - AnchorReferenceIn(parentRect())); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Rect pr = parentRect();
  const float parentSize = i == 0 ? pr.width : pr.height;
  // The anchors already supply part of the size: stretched over a parent 400 wide, a size of 300
  // needs a delta of -100.
  if (i == 0) sizeDelta.x = size - parentSize * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - parentSize * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.f : 0.f;
  Vec2 pos = anchoredPosition();
  if (!vertical) {
    anchorMin.x = anchorMax.x = anchor;
    sizeDelta.x = size;
    // For the right edge, inset 10, size 50 and pivot 0.5 give -35, which puts the rectangle's
    // right side at -10.
    pos.x = end ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
  } else {
    anchorMin.y = anchorMax.y = anchor;
    sizeDelta.y = size;
    pos.y = end ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
  }
  SetAnchoredPosition(pos);
}

void RectTransform::GetLocalCorners(Vec2 out[4]) const {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin()};
  out[1] = {r.xMin(), r.yMax()};
  out[2] = {r.xMax(), r.yMax()};
  out[3] = {r.xMax(), r.yMin()};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  GetLocalCorners(out);
  const Affine2 m = LocalToWorld();
  for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
}

Rect RectTransform::WorldRect() const { return LocalToWorld().MapRect(rect()); }

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              Vec2* localPoint) {
  if (!rect) return false;
  const Affine2 m = rect->LocalToWorld();
  // A zero determinant, as from a zero scale, has no inverse; localPoint is then left unwritten.
  if (m.a * m.d - m.b * m.c == 0) return false;
  if (localPoint) *localPoint = m.Inverse().Apply(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, &local)) return false;
  // Testing in local space stays exact for a rotated rectangle, where the bounds from WorldRect()
  // would be too large.
  return rect->rect().Contains(local);
}

}  // namespace engine::ui
