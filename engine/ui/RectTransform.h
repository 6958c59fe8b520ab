#pragma once
// The rectangle of a UI object: anchors on the parent's rectangle, a pivot, an anchored position
// and a size delta, in local coordinates with y up.
//
// The anchored position is stored in localPosition.x/y: it is the offset of the pivot from the
// anchor reference point (the point between the anchors that the pivot falls on). That keeps
// Transform's own position arithmetic working for UI objects. Where the anchor reference point is
// the parent's pivot (centred anchors, parent pivot in the middle), it equals the position
// relative to the parent's pivot; parentSpacePosition() always gives that one.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Transform {
 public:
  RectTransform() : Transform(ComponentKind::RectTransform) {}

  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
  void SetAnchoredPosition(Vec2 p) {
    localPosition.x = p.x;
    localPosition.y = p.y;
  }
  Vec3 anchoredPosition3D() const { return localPosition; }
  void SetAnchoredPosition3D(Vec3 p) { localPosition = p; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Stretch over the whole parent with no margin.
  void StretchToParent();

  // Lower-left and upper-right corner offsets from the anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in local space: x, y is the lower-left corner relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // The parent's rect (a zero rect when the parent is not a RectTransform).
  Rect parentRect() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec2 out[4]) const;
  void GetWorldCorners(Vec2 out[4]) const;
  // Axis-aligned bounds of the world corners: screen pixels, origin bottom-left, for screen canvases.
  Rect WorldRect() const;

  // The pivot's position relative to the parent's pivot (the parent's local origin).
  Vec2 parentSpacePosition() const;
  void SetParentSpacePosition(Vec2 p);

  Affine2 LocalMatrix() const override;

  // Placement for a known parent rect; the canvas walk uses these to stay linear in the tree.
  // A root screen-space canvas sizes its own rectangle from the screen and its scale factor:
  // these report that placement whatever the fields hold (the layout pass writes it into them).
  Rect RectIn(const Rect& parentRect) const;
  Affine2 LocalMatrixIn(const Rect& parentRect) const;
  Vec2 AnchorReferenceIn(const Rect& parentRect) const;

 private:
  friend class Canvas;
  friend class UISystem;
  Canvas* drivingCanvas_ = nullptr;
};

// Screen points are pixels with the origin at the bottom-left, as Input reports them.
// Screen-space canvases map their world space 1:1 onto the screen, so no camera is involved.
struct RectTransformUtility {
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Vec2* localPoint);
  static Vec2 WorldToScreenPoint(Vec2 world) { return world; }
};

// The transform as a RectTransform, or null for a plain Transform: a tag test, not a cast.
inline RectTransform* AsRect(Transform* t) {
  return t && t->kind() == ComponentKind::RectTransform ? static_cast<RectTransform*>(t) : nullptr;
}
inline const RectTransform* AsRect(const Transform* t) {
  return t && t->kind() == ComponentKind::RectTransform ? static_cast<const RectTransform*>(t) : nullptr;
}

}  // namespace engine::ui
