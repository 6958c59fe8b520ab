#pragma once
// Lays a screen's objects out in its safe frame, on screens of any shape. The objects are placed
// as the scene kit places them: design pixels of the portrait the screen was drawn for, from the
// top-left corner of their parent, anchored there. Only their anchors move, so whatever slides,
// tweens or sizes them keeps working with the numbers it was given:
// - an object at the kit's top-left anchor keeps its size, and its centre stands at the same
//   fraction of the frame's width and height as of the design's: extra room is shared out evenly
//   between everything instead of gathering in one band;
// - an object the scene anchored to another point (a corner, an edge, the middle), or pinned to
//   its top-left corner (Pin), keeps its distance from that point of the frame;
// - a band across the whole width of its parent (a bar) spans the frame's width, and its own
//   objects spread along it the same way;
// - an object stretched over the whole of its parent passes the same rules on to its objects;
// - an object stretched otherwise, or kept (Keep), is left as it is.
// Objects that come later (a popup, a reminder) are laid out from the frame they first show in.
// At the design's own size nothing moves at all.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

class SafeLayout : public engine::Component {
 public:
  // The frame to lay out in (a SafeArea's rectangle); unset: this object's own rectangle.
  engine::Ref<engine::ui::RectTransform> frame;
  // The size the objects were placed for.
  engine::Vec2 design{1080, 1920};

  // Leaves `go` and everything in it as placed: it lays itself out.
  static void Keep(engine::GameObject* go);
  // Holds `go` at its anchor's point of the frame even when that is the top-left corner, where an
  // object would otherwise spread: a panel that belongs to the corner.
  static void Pin(engine::GameObject* go);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  // Lays everything out for the frame as it now is.
  void Layout();

 private:
  enum class Kind { Spread, Pinned, Band, Stretch, Left };
  struct Placed {
    engine::Ref<engine::ui::RectTransform> rect;
    Kind kind = Kind::Left;
    engine::Vec2 anchor, position, size, pivot;  // as placed
  };
  const Placed& PlacedOf(engine::ui::RectTransform* rt, engine::Vec2 design);
  // Lays out the objects of `parent`, placed for `design`, in `safe` (in the parent's own space).
  void LayOut(engine::ui::RectTransform* parent, engine::Vec2 design, engine::Rect safe, int depth);
  // Whether anything it lays out could have moved since the last time: the frame, the rectangle
  // or the objects in what it walked. A screen at rest costs a few comparisons a frame.
  bool Unchanged(engine::Rect own, engine::Rect safe) const;
  std::unordered_map<const engine::ui::RectTransform*, Placed> placed_;
  std::size_t seen_ = 0;
  bool laidOut_ = false;
  engine::Rect lastOwn_, lastSafe_;
  std::vector<std::pair<engine::Ref<engine::ui::RectTransform>, std::size_t>> walked_;
};

// The marks Keep and Pin leave.
class KeptLayout : public engine::Component {};
class PinnedLayout : public engine::Component {};
