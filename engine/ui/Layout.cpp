/*
 * Computes sizes and positions for trees of UI rectangles. A rebuild makes four walks from a
 * layout root: horizontal sizes are gathered from the children up, widths are applied from the
 * parents down, then the same happens vertically. Groups cache their child list in the first walk
 * and their totals per axis, and the later walks read both, so the order must hold. The signature
 * functions hash the inputs of a layout, so that two states can be compared without running a
 * rebuild.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

// Throughout this code axis 0 is horizontal (x, width) and axis 1 is vertical (y, height).
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Components that are disabled or waiting for destruction do not count, the same test the layout
// walks below apply.
template <class I>
bool HasEnabled(const GameObject* go) {
  for (auto& c : go->components())
    if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyPending()) return true;
  return false;
}

// Clamps the way the layout rules are written: the lower bound first, then the upper one, so a
// range that is empty (upper below lower) gives the upper bound instead of undefined behaviour.
int ClampInt(int v, int lo, int hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

RectTransform* ParentRect(const RectTransform* rt) { return AsRect(rt->parent()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// LayoutUtility

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float defaultValue) {
  // The highest layoutPriority with a non-negative value wins, and equal priorities give the
  // larger value. A negative value means "not set" and does not raise maxPriority: with 100 at
  // priority 0 and -1 at priority 1, the result is 100. A null rect gives 0, not defaultValue.
  if (!rect) return 0;
  float value = defaultValue;
  int maxPriority = INT_MIN;
  for (auto& c : rect->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
    const int priority = e->layoutPriority();
    if (priority < maxPriority) continue;
    const float prop = (e->*property)();
    if (prop < 0) continue;
    if (priority > maxPriority) {
      value = prop;
      maxPriority = priority;
    } else if (prop > value) {
      value = prop;
    }
  }
  return value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

// The preferred size is never below the minimum: a minimum of 50 with a preferred size of 30 gives
// 50.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (axis == 0)
    return std::max(GetLayoutProperty(rect, &ILayoutElement::minWidth, 0),
                    GetLayoutProperty(rect, &ILayoutElement::preferredWidth, 0));
  return std::max(GetLayoutProperty(rect, &ILayoutElement::minHeight, 0),
                  GetLayoutProperty(rect, &ILayoutElement::preferredHeight, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// ---------------------------------------------------------------------------------------------
// LayoutGroup

void LayoutGroup::OnEnable() { UISystem::Current().AddLayoutController(this); }
void LayoutGroup::OnDisable() {
  // The UI system may already be gone when a group is disabled, hence the check for null.
  if (UISystem* s = UISystem::CurrentOrNull()) s->RemoveLayoutController(this);
}

// Covers the settings shared by the groups. A setting that affects the layout has to be mixed in
// here or in an override, or changing it would leave the signature as it was.
uint64_t LayoutGroup::LayoutHash() const {
  uint64_t h = HashMix(0x61, static_cast<uint64_t>(padding.left));
  h = HashMix(h, static_cast<uint64_t>(padding.right));
  h = HashMix(h, static_cast<uint64_t>(padding.top));
  h = HashMix(h, static_cast<uint64_t>(padding.bottom));
  return HashMix(h, static_cast<uint64_t>(childAlignment));
}

// Collects the children that take part: active, not about to be destroyed, with a rect transform,
// and without an enabled component that asks to be ignored. The other three passes reuse this
// list, so derived groups must call this before they measure anything.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  RectTransform* self = rectTransform();
  if (!self) return;
  GameObject* go = gameObject();
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->child(i);
    if (!child->activeInHierarchy() || child->IsDestroyPending()) continue;
    auto* rt = AsRect(child->transform());
    if (!rt) continue;
    bool ignore = false;
    for (auto& c : child->components())
      if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get()); ig && c->IsActiveAndEnabled() && ig->ignoreLayout()) {
        ignore = true;
        break;
      }
    if (!ignore) rectChildren_.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

// Reads the alignment as a 3 by 3 table stored row by row, giving 0, 0.5 or 1. The value 5 is
// column 2 and row 1, so it gives 1 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Finds where the content begins, measured from the left or top edge. With a width of 200, padding
// of 10 on both sides, content of 100 and centred alignment, the surplus is 80 and the offset 10 +
// 40 = 50. A negative surplus is shared out the same way, so centred content that is too large
// sticks out evenly at both ends of the padded area.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = Get(rectTransform()->rect().size(), axis);
  const float surplus = available - required;
  return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Children are anchored to the parent's top-left corner; positions run right and down from it.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor) {
  if (!rect) return;
  rect->anchorMin = {0, 1};
  rect->anchorMax = {0, 1};
  Vec2 p = rect->anchoredPosition();
  const float size = Get(rect->sizeDelta, axis);
  const float pivot = Get(rect->pivot, axis);
  // The anchored position is that of the pivot, not of the corner, and y points up while pos runs
  // down. With pos 10, size 100, pivot 0.5 and scale 1, x becomes 60 and y becomes -60. The pivot
  // is measured from the bottom, so 1 - pivot is its distance from the top.
  Set(p, axis, axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor);
  rect->SetAnchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
  if (!rect) return;
  rect->anchorMin = {0, 1};
  rect->anchorMax = {0, 1};
  // With both anchors on one point, sizeDelta is the size itself. The overload above leaves it
  // alone, for children whose size the group does not control.
  Set(rect->sizeDelta, axis, size);
  Vec2 p = rect->anchoredPosition();
  const float pivot = Get(rect->pivot, axis);
  Set(p, axis, axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor);
  rect->SetAnchoredPosition(p);
}

// ---------------------------------------------------------------------------------------------
// Horizontal and vertical groups

uint64_t HorizontalOrVerticalLayoutGroup::LayoutHash() const {
  // Builds on the base hash, so padding and alignment stay covered.
  uint64_t h = HashFloat(LayoutGroup::LayoutHash(), spacing);
  const bool flags[] = {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight,
                        childScaleWidth,       childScaleHeight,       reverseArrangement};
  for (bool f : flags) h = HashMix(h, f ? 1 : 2);
  return h;
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child keeps its own size, which serves as both its minimum and its preferred
  // size.
  if (!controlSize) {
    min = Get(child->sizeDelta, axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion gives even an uncontrolled child a share of the free space. That enlarges its
  // cell, not the child, which is then aligned inside the cell.
  if (childForceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // False when the axis is the one the children are stacked along: axis 0 for a horizontal group,
  // axis 1 for a vertical one.
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    // Flexible size is scaled too, because SetChildrenAlongAxis multiplies the whole child size,
    // flexible share included, by the scale when it moves on.
    if (useScale) {
      const float s = Get(Vec2(child->localScale.x, child->localScale.y), axis);
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    // Across the stacking direction the largest child decides; along it the sizes add up.
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after each child, including the last. Preferred sizes of 50 and 70
  // with spacing 10 and padding 20 add up to 160, and taking one spacing off gives 150.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps preferred from falling below minimum, since the interpolation in SetChildrenAlongAxis
  // runs from one to the other.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals and the child list from the calculation passes, so CalcAlongAxis must have run
// for this axis first.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = Get(rectTransform()->rect().size(), axis);
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  const float axisPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
  if (alongOtherAxis) {
    const float innerSize = size - axisPadding;
    for (int i = 0; i < count; ++i) {
      RectTransform* child = children[i];
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      const float scale = useScale ? Get(Vec2(child->localScale.x, child->localScale.y), axis) : 1.f;
      float required = innerSize;
      // A flexible child may fill the whole inner size, others stop at their preferred size. With
      // size 200, padding 20 and a preferred size of 100, a child gets 100, or 180 if it is
      // flexible. The minimum is tested first, so a child that needs more than the inner size
      // overflows instead of shrinking.
      const float upper = flexible > 0 ? size : preferred;
      if (required < min) required = min;
      else if (required > upper) required = upper;
      const float startOffset = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, startOffset, required, scale);
      } else {
        // The child keeps its size and is shifted within its cell: a child of 100 in a cell of 180
        // with centred alignment moves by 40.
        const float offsetInCell = (required - Get(child->sizeDelta, axis)) * alignmentOnAxis;
        SetChildAlongAxis(child, axis, startOffset + offsetInCell, scale);
      }
    }
    return;
  }
  float pos = float(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0;
  // Space beyond the preferred total goes to the flexible children, or, if there are none, shifts
  // the whole block by the alignment. With size 300, a preferred total of 200 and a flexible total
  // of 2, the multiplier is 50, so a child with flexible size 1 grows by 50. Padding is taken off
  // the total for GetStartOffset because that method adds it again.
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0) pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - axisPadding);
    else if (GetTotalFlexibleSize(axis) > 0) itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // When space is short, children shrink from preferred towards minimum by the same fraction. Size
  // 150 between totals of 100 and 200 gives 0.5, so a child with 40 and 80 gets 60. Below the
  // minimum total the fraction stays 0 and the content overflows. Equal totals skip the step,
  // which would divide by zero.
  float minMaxLerp = 0;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (int i = 0; i < count; ++i) {
    // Reversing only changes which child is placed next; positions still run from the left or top.
    RectTransform* child = children[reverseArrangement ? count - 1 - i : i];
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    const float scale = useScale ? Get(Vec2(child->localScale.x, child->localScale.y), axis) : 1.f;
    float childSize = Lerp(min, preferred, minMaxLerp);
    childSize += flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      const float offsetInCell = (childSize - Get(child->sizeDelta, axis)) * alignmentOnAxis;
      SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
    }
    // childSize is unscaled, so the scale is applied here to step over the space the child really
    // covers.
    pos += childSize * scale + spacing;
  }
}

// The base call gathers the children and must come before the measuring.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
// Uses the child list gathered in the horizontal pass and does not collect it again.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

// As in the horizontal group, the list is gathered first; the flag true makes axis 1 the stacking
// direction.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---------------------------------------------------------------------------------------------
// Grid

uint64_t GridLayoutGroup::LayoutHash() const {
  // The cell settings are mixed in on top of the base hash, x and y apart, so swapping the two
  // changes the result.
  uint64_t h = LayoutGroup::LayoutHash();
  h = HashMix(h, static_cast<uint64_t>(startCorner));
  h = HashMix(h, static_cast<uint64_t>(startAxis));
  h = HashFloat(HashFloat(h, cellSize.x), cellSize.y);
  h = HashFloat(HashFloat(h, spacing.x), spacing.y);
  h = HashMix(h, static_cast<uint64_t>(constraint));
  return HashMix(h, static_cast<uint64_t>(constraintCount));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns, preferredColumns;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up to whole columns: 7 children in 3 rows need 3, while 6 need 2. The small
    // subtraction keeps a rounding error just above a whole number from adding a column.
    minColumns = preferredColumns = static_cast<int>(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
  } else {
    // Without a constraint the grid can shrink to one column and prefers a roughly square shape:
    // 10 children give a preferred count of 4.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(float(n))));
  }
  // n columns have n - 1 gaps, so one spacing is taken off: 4 columns of 100 with spacing 10 need
  // 430 plus padding. The flexible value -1 means "not set".
  SetLayoutInputForAxis(float(padding.horizontal()) + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        float(padding.horizontal()) + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(n / float(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = constraintCount;
  } else {
    // This is the width already applied by the horizontal control pass, which is why heights can
    // only be calculated after it.
    const float width = rectTransform()->rect().width;
    const int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(n / float(cellCountX)));
  }
  // The row count is settled by now, so minimum and preferred height are the same.
  const float minSpace = float(padding.vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes first, with the horizontal pass; every position comes with the vertical pass.
    for (RectTransform* c : children) {
      c->anchorMin = {0, 1};
      c->anchorMax = {0, 1};
      c->sizeDelta = cellSize;
    }
    return;
  }
  // Needs the final height as well as the width, so both coordinates are set in the vertical pass.
  const Vec2 size = rectTransform()->rect().size();
  int cellCountX = 1, cellCountY = 1;
  // Integer division with one extra row for a remainder: 7 children in 3 columns take 2 + 1 = 3
  // rows. A count below 1 is treated as 1, which also avoids dividing by zero.
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = std::max(1, constraintCount);
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = std::max(1, constraintCount);
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // A cell step of zero or less could not be divided by, so the count is taken as unlimited.
    // Otherwise a width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the
    // added 0.001 keeps such an exact fit from rounding down to 2.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
  }
  // The corner's lowest bit mirrors columns and the next one mirrors rows, so value 3 starts at
  // the bottom right.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  // actualX and actualY count the cells in use, so alignment works on the real block: 2 children
  // where 5 fit in a row give a block 2 wide. cellsPerMainAxis stays at 5, as it decides where
  // lines wrap. With no children the upper bound 0 wins and nothing is placed.
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = ClampInt(cellCountX, 1, count);
    actualY = ClampInt(cellCountY, 1, static_cast<int>(std::ceil(count / double(cellsPerMainAxis))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = ClampInt(cellCountY, 1, count);
    actualX = ClampInt(cellCountX, 1, static_cast<int>(std::ceil(count / double(cellsPerMainAxis))));
  }
  const Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                      actualY * cellSize.y + (actualY - 1) * spacing.y);
  const Vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int px, py;
    // With 3 cells per line, child 5 lands in column 2, row 1 when filling rows first, and in
    // column 1, row 2 when filling columns first.
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors within the used block: with 3 columns, column 0 becomes 2. An incomplete last row
    // then leaves its gap on the left.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x, 1);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// ContentSizeFitter and LayoutElement

void ContentSizeFitter::OnEnable() { UISystem::Current().AddLayoutController(this); }
void ContentSizeFitter::OnDisable() {
  if (UISystem* s = UISystem::CurrentOrNull()) s->RemoveLayoutController(this);
}

uint64_t ContentSizeFitter::LayoutHash() const {
  // Both modes are mixed in one after the other, so swapping them between the axes changes the
  // hash.
  return HashMix(HashMix(0x63, static_cast<uint64_t>(horizontalFit)), static_cast<uint64_t>(verticalFit));
}

void ContentSizeFitter::SetLayoutHorizontal() { HandleSelfFittingAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

// Resizes the object's own rectangle to what its layout elements report for this axis. Those
// values come from the calculation pass before it, and the preferred mode never goes below the
// minimum.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = rectTransform();
  if (fit == FitMode::Unconstrained || !rt) return;
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                             : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// Fields are mixed in a fixed order, so the same number moved from one field to another still
// changes the hash.
uint64_t LayoutElement::LayoutHash() const {
  uint64_t h = HashMix(0x65, ignoreLayout_ ? 1 : 2);
  for (float f : {minWidth_, minHeight_, preferredWidth_, preferredHeight_, flexibleWidth_, flexibleHeight_})
    h = HashFloat(h, f);
  return HashMix(h, static_cast<uint64_t>(layoutPriority_));
}

// ---------------------------------------------------------------------------------------------
// Rebuilding

namespace {

// Runs the action on the deepest elements first. An inactive object or one without a rect
// transform ends the walk for its whole subtree.
template <class Fn>
void PerformLayoutCalculation(RectTransform* rect, Fn&& action) {
  if (!rect) return;
  GameObject* go = rect->gameObject();
  if (!go->activeInHierarchy()) return;
  std::vector<ILayoutElement*> elements;
  for (auto& c : go->components())
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && c->IsActiveAndEnabled() && !c->IsDestroyPending())
      elements.push_back(e);
  // Without layout components here, the subtree has nothing to contribute: deeper controllers are
  // layout roots of their own.
  if (elements.empty() && !HasEnabled<ILayoutGroup>(go)) return;
  // Children first: a parent's sizes are made of its children's.
  for (std::size_t i = 0; i < go->childCount(); ++i)
    PerformLayoutCalculation(AsRect(go->child(i)->transform()), action);
  for (ILayoutElement* e : elements) action(*e);
}

// Mirror image of the calculation walk: the action runs on an object before its children are
// visited. The walk stops at an object without enabled controllers.
template <class Fn>
void PerformLayoutControl(RectTransform* rect, Fn&& action) {
  if (!rect) return;
  GameObject* go = rect->gameObject();
  if (!go->activeInHierarchy()) return;
  std::vector<ILayoutController*> controllers;
  for (auto& c : go->components())
    if (auto* e = dynamic_cast<ILayoutController*>(c.get()); e && c->IsActiveAndEnabled() && !c->IsDestroyPending())
      controllers.push_back(e);
  if (controllers.empty()) return;
  // Parents first: children are placed in their parent's final rectangle. A controller that sizes
  // its own rectangle goes before the groups on the same object.
  for (ILayoutController* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) action(*c);
  for (ILayoutController* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) action(*c);
  for (std::size_t i = 0; i < go->childCount(); ++i) PerformLayoutControl(AsRect(go->child(i)->transform()), action);
}

// Hashes a subtree's layout inputs in order, so reordering siblings changes the result as well.
// Object addresses serve as identities, which makes the value meaningful only within one run.
uint64_t SignatureOf(const RectTransform* rt, uint64_t h) {
  const GameObject* go = rt->gameObject();
  h = HashMix(h, reinterpret_cast<uintptr_t>(rt));
  for (float f : {rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y, rt->pivot.x, rt->pivot.y,
                  rt->sizeDelta.x, rt->sizeDelta.y, rt->localScale.x, rt->localScale.y})
    h = HashFloat(h, f);
  bool layoutNode = false;
  // Layout elements, controllers and ignorers are UI behaviours.
  for (auto& c : go->components()) {
    const UIBehaviour* ui = AsUi(c.get());
    const uint8_t roles = ui ? ui->layoutRoles() : 0;
    if (!roles) continue;
    const bool on = c->IsActiveAndEnabled() && !c->IsDestroyPending();
    // The lowest bit of the address carries the enabled state, so switching a component on or off
    // changes the hash. A disabled component adds only this, and its settings are left out.
    h = HashMix(h, reinterpret_cast<uintptr_t>(c.get()) ^ (on ? 1 : 0));
    if (!on) continue;
    // A component that only makes its object ignored does not count here, as it gives no reason to
    // look at the children.
    layoutNode = layoutNode || (roles & (UIBehaviour::kLayoutElement | UIBehaviour::kLayoutController));
    h = HashMix(h, ui->LayoutHash());
  }
  // Below an object without an enabled element or controller the layout walks do not continue, so
  // its children are left out.
  if (!layoutNode) return h;
  h = HashMix(h, go->childCount());
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    const GameObject* child = go->child(i);
    const bool active = child->activeInHierarchy() && !child->IsDestroyPending();
    // An inactive child adds its identity and state but not its contents, so edits inside it go
    // unnoticed until it is active.
    h = HashMix(h, reinterpret_cast<uintptr_t>(child) ^ (active ? 1 : 0));
    if (!active) continue;
    if (auto* crt = AsRect(child->transform())) h = SignatureOf(crt, h);
  }
  return h;
}

}  // namespace

namespace detail {

// Widths must be final before heights are calculated: a grid without a constraint derives its row
// count from its actual width. Merging the passes or swapping the axes would measure heights
// against old widths.
void RebuildLayout(RectTransform* root) {
  if (!root) return;
  PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

// The root's real size is mixed in because sizeDelta alone does not show it: a root with stretched
// anchors changes size with its parent while its own fields stay the same. The root must not be
// null.
uint64_t LayoutSignature(RectTransform* root) {
  const Vec2 size = root->rect().size();
  return SignatureOf(root, HashFloat(HashFloat(0x5157, size.x), size.y));
}

// Climbs as long as the direct parent has an enabled layout group. For a label in a row inside a
// column, both of them groups, this gives the column. Without such a parent, rect is its own root.
// It must not be null.
RectTransform* LayoutRootOf(RectTransform* rect) {
  RectTransform* root = rect;
  while (RectTransform* parent = ParentRect(root)) {
    if (!HasEnabled<ILayoutGroup>(parent->gameObject())) break;
    root = parent;
  }
  return root;
}

}  // namespace detail

// Rebuilds from the given rectangle down, at once; it does not climb to the layout root, so groups
// above it are not updated.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) { detail::RebuildLayout(rect); }

// Only registers the rectangle with the UI system and does no layout itself; null is ignored.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (rect) UISystem::Current().MarkForRebuild(rect);
}

}  // namespace engine::ui
