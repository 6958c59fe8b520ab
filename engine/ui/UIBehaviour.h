#pragma once
// Base of the UI components. The canvas walk visits every object of every canvas each frame;
// telling the kinds apart by a flag word costs one cast per component instead of one per kind.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

class UIBehaviour : public Component {
 public:
  enum Kind : uint32_t {
    kNone = 0,
    kGraphic = 1u << 0,
    kCanvas = 1u << 1,
    kCanvasGroup = 1u << 2,
    kRectMask = 1u << 3,
    kRaycaster = 1u << 4,
    kSelectable = 1u << 5,
    kCanvasScaler = 1u << 6,
  };

  uint32_t uiKind() const { return kind_; }
  bool IsActive() const { return IsActiveAndEnabled(); }
  // The object's transform when it is a RectTransform, else null.
  RectTransform* rectTransform() const;

  // The layout interfaces its class implements (Layout.h), worked out on the first ask: an
  // object's class never changes, and the layout pass asks every frame.
  enum LayoutRole : uint8_t { kLayoutElement = 1, kLayoutController = 2, kLayoutIgnorer = 4 };
  uint8_t layoutRoles() const;

  // A digest of whatever a layout rebuild reads from this component (sizes, spacing, text, sprite).
  // The layout pass rebuilds a layout only when the digest of its tree changes, so children of a
  // layout group can still be moved by tweens between rebuilds.
  virtual uint64_t LayoutHash() const { return 0; }

 protected:
  explicit UIBehaviour(uint32_t kind = kNone) : Component(ComponentKind::UiBehaviour), kind_(kind) {}

 private:
  uint32_t kind_;
  mutable uint8_t layoutRoles_ = 0xFF;  // not worked out yet
};

// The component as a UI behaviour, or null: a tag test, not a cast.
inline UIBehaviour* AsUi(Component* c) {
  return c && c->kind() == ComponentKind::UiBehaviour ? static_cast<UIBehaviour*>(c) : nullptr;
}
inline const UIBehaviour* AsUi(const Component* c) {
  return c && c->kind() == ComponentKind::UiBehaviour ? static_cast<const UIBehaviour*>(c) : nullptr;
}

// Hash mixing for LayoutHash implementations.
inline uint64_t HashMix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
uint64_t HashFloat(uint64_t h, float f);

}  // namespace engine::ui
