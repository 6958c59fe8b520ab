#include "game/shell/SafeLayout.h"

#include <cmath>

#include "engine/ui/UI.h"
#include "game/shell/SafeArea.h"

namespace ui = engine::ui;
using engine::Rect;
using engine::Vec2;

namespace {

// Deep enough for a page inside a view inside a canvas, and a bar inside that; a tree built as a
// loop of stretched objects stops here.
constexpr int kDeepest = 8;
constexpr float kSame = 1e-3f;

bool Near(float a, float b) { return std::fabs(a - b) < kSame; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// `r` of `from`'s space in `to`'s.
Rect Between(const ui::RectTransform* from, const ui::RectTransform* to, Rect r) {
  const Vec2 a = to->InverseTransformPoint(from->TransformPoint(r.min()));
  const Vec2 b = to->InverseTransformPoint(from->TransformPoint(r.max()));
  const float x0 = std::fmin(a.x, b.x), y0 = std::fmin(a.y, b.y);
  return Rect(x0, y0, std::fmax(a.x, b.x) - x0, std::fmax(a.y, b.y) - y0);
}

bool Finite(Rect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

void SafeLayout::Keep(engine::GameObject* go) {
  if (go && !go->GetComponent<KeptLayout>()) go->AddComponent<KeptLayout>();
}

void SafeLayout::Pin(engine::GameObject* go) {
  if (go && !go->GetComponent<PinnedLayout>()) go->AddComponent<PinnedLayout>();
}

// Before any view on the screen wakes: a view reads where its objects rest, anchors included.
void SafeLayout::Awake() { Layout(); }
void SafeLayout::OnEnable() { Layout(); }
void SafeLayout::LateUpdate() { Layout(); }

void SafeLayout::Layout() {
  ui::RectTransform* self = ui::RectOf(this);
  if (!self) return;
  ui::RectTransform* f = frame ? frame.get() : self;
  // The frame first: it follows the screen, and this frame's layout must see it as it now is.
  if (auto* area = f->GetComponent<SafeArea>()) area->ApplyIfChanged();
  const Rect safe = f == self ? self->rect() : Between(f, self, f->rect());
  const Rect own = self->rect();
  if (Unchanged(own, safe)) return;
  seen_ = 0;
  walked_.clear();
  LayOut(self, design, safe, 0);
  laidOut_ = true;
  lastOwn_ = own;
  lastSafe_ = safe;
  // Forget what is gone, now and then.
  if (placed_.size() > 2 * seen_ + 64) std::erase_if(placed_, [](const auto& p) { return !p.second.rect; });
}

bool SafeLayout::Unchanged(Rect own, Rect safe) const {
  if (!laidOut_ || own != lastOwn_ || safe != lastSafe_) return false;
  for (const auto& [rt, n] : walked_)
    if (!rt || rt->childCount() != n) return false;
  return true;
}

const SafeLayout::Placed& SafeLayout::PlacedOf(ui::RectTransform* rt, Vec2 design) {
  auto it = placed_.find(rt);
  if (it != placed_.end() && it->second.rect) return it->second;
  Placed p;
  p.rect = engine::Ref<ui::RectTransform>(rt);
  p.anchor = rt->anchorMin;
  p.position = rt->anchoredPosition();
  p.size = rt->sizeDelta;
  p.pivot = rt->pivot;
  const bool point = rt->anchorMin == rt->anchorMax;
  const bool whole = rt->anchorMin == Vec2(0, 0) && rt->anchorMax == Vec2(1, 1) && Near(rt->sizeDelta, {0, 0});
  if (rt->gameObject()->GetComponent<KeptLayout>()) p.kind = Kind::Left;
  else if (frame && rt == frame.get()) p.kind = Kind::Stretch;
  else if (whole) p.kind = Kind::Stretch;
  else if (!point) p.kind = Kind::Left;
  else if (rt->gameObject()->GetComponent<PinnedLayout>()) p.kind = Kind::Pinned;
  else if (p.anchor == Vec2(0, 1)) {
    const float left = p.position.x - p.pivot.x * p.size.x;
    p.kind = Near(left, 0) && std::fabs(p.size.x - design.x) < 0.5f ? Kind::Band : Kind::Spread;
  } else {
    p.kind = Kind::Pinned;
  }
  return placed_[rt] = p;
}

void SafeLayout::LayOut(ui::RectTransform* parent, Vec2 design, Rect safe, int depth) {
  if (depth > kDeepest || !(design.x > 0) || !(design.y > 0)) return;
  const Rect box = parent->rect();
  if (!Finite(box) || !Finite(safe) || !(box.width > 0) || !(box.height > 0) || !(safe.width > 0) || !(safe.height > 0))
    return;
  // A frame that is the whole rectangle within rounding is the whole rectangle: at the design's
  // size the numbers stay exactly the scene's.
  if (Near(safe.min(), box.min()) && Near(safe.max(), box.max())) safe = box;
  const Vec2 offset = safe.min() - box.min();  // the frame's corner from the parent's lower-left
  const Vec2 scale{safe.width / design.x, safe.height / design.y};
  const std::size_t n = parent->childCount();
  seen_ += n;
  walked_.emplace_back(engine::Ref<ui::RectTransform>(parent), n);
  for (std::size_t i = 0; i < n; ++i) {
    ui::RectTransform* rt = ui::AsRect(parent->GetChild(i));
    if (!rt) continue;
    const Placed& p = PlacedOf(rt, design);
    switch (p.kind) {
      case Kind::Left: continue;
      case Kind::Stretch: {
        const Rect inner = rt == frame.get() ? rt->rect() : Between(parent, rt, safe);
        LayOut(rt, design, inner, depth + 1);
        continue;
      }
      case Kind::Pinned: {
        // The anchor's point of the whole rectangle becomes that point of the frame.
        const Vec2 to = offset + Vec2(p.anchor.x * safe.width, p.anchor.y * safe.height);
        const Vec2 from{p.anchor.x * box.width, p.anchor.y * box.height};
        const Vec2 a = p.anchor + Vec2((to.x - from.x) / box.width, (to.y - from.y) / box.height);
        rt->SetAnchors(a, a);
        continue;
      }
      case Kind::Spread:
      case Kind::Band: {
        const Vec2 size = p.kind == Kind::Band ? Vec2(safe.width, p.size.y) : p.size;
        if (p.kind == Kind::Band) rt->sizeDelta.x = size.x;
        // The centre as placed in the design, and as it stands on this rectangle with the anchor
        // it was given: the same sums, so that on the design they agree to the last bit.
        const Vec2 half{0.5f - p.pivot.x, 0.5f - p.pivot.y};
        const Vec2 designed{p.anchor.x * design.x + p.position.x + half.x * p.size.x,
                            p.anchor.y * design.y + p.position.y + half.y * p.size.y};
        const Vec2 standing{p.anchor.x * box.width + p.position.x + half.x * size.x,
                            p.anchor.y * box.height + p.position.y + half.y * size.y};
        const Vec2 to = offset + Vec2(designed.x * scale.x, designed.y * scale.y);
        const Vec2 a = p.anchor + Vec2((to.x - standing.x) / box.width, (to.y - standing.y) / box.height);
        rt->SetAnchors(a, a);
        if (p.kind == Kind::Band) LayOut(rt, p.size, rt->rect(), depth + 1);
        continue;
      }
    }
  }
}
