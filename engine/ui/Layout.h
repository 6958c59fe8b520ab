#pragma once
// Automatic layout: layout elements report min/preferred/flexible sizes, layout controllers set
// the sizes and positions of rectangles. A rebuild runs horizontally first (sizes bottom-up,
// then placement top-down), then vertically the same way.
//
// Every frame, in the Layout phase ("before canvases render"), each layout root (the topmost
// rectangle of a chain of layout groups, or a rectangle with a content size fitter) whose layout
// inputs changed is rebuilt. Inputs are sizes, anchors, pivots, activity and order of children,
// the settings of the layout components, texts and sprites; positions are not, so children may
// be moved (tweened) freely until something really changes. LayoutRebuilder gives the same
// rebuild at once, for code that needs correct sizes in the same frame.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

using TextAnchor = engine::text::TextAnchor;

struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  // Negative values mean "not set" (another element on the object may answer).
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  virtual int layoutPriority() const = 0;
};

struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// Controls its children.
struct ILayoutGroup : ILayoutController {};
// Controls its own rectangle; runs before the groups on the same object.
struct ILayoutSelfController : ILayoutController {};

struct ILayoutIgnorer {
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int layoutPriority() const override { return 0; }
  uint64_t LayoutHash() const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Active RectTransform children that do not ignore layout, in sibling order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor = 1);
  static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor);

 private:
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;
  uint64_t LayoutHash() const override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  uint64_t LayoutHash() const override;

 private:
  void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to its content's min or preferred size, per axis.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  uint64_t LayoutHash() const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleSelfFittingAlongAxis(int axis);
};

// Overrides the sizes its object reports to layout groups, or takes it out of layout.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }
  // -1 unsets a value.
  void SetMinWidth(float v) { minWidth_ = v; }
  void SetPreferredWidth(float v) { preferredWidth_ = v; }
  void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
  void SetMinHeight(float v) { minHeight_ = v; }
  void SetPreferredHeight(float v) { preferredHeight_ = v; }
  void SetFlexibleHeight(float v) { flexibleHeight_ = v; }
  void SetLayoutPriority(int v) { layoutPriority_ = v; }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  uint64_t LayoutHash() const override;

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

// What the layout elements of one rectangle say together: the highest priority answers, and
// among equal priorities the largest value.
struct LayoutUtility {
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
  // -1 when no element sets the property; the default otherwise when none answers.
  static float GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                 float defaultValue);
};

struct LayoutRebuilder {
  // Rebuilds the layout of `rect` and everything it controls, now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Makes the next Layout phase rebuild the layout root above `rect` even if nothing changed.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

namespace detail {
// One rebuild of the layout below `root` (the LayoutRebuilder's work).
void RebuildLayout(RectTransform* root);
// A digest of the layout inputs below `root`; it changes when a rebuild could give another result.
uint64_t LayoutSignature(RectTransform* root);
// The topmost rectangle whose layout `rect` takes part in.
RectTransform* LayoutRootOf(RectTransform* rect);
}  // namespace detail

}  // namespace engine::ui
