/*
 * Finds a component's RectTransform and layout interfaces, and mixes floats into digests.
 */
#include "engine/ui/UIBehaviour.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const { return AsRect(transform()); }

uint8_t UIBehaviour::layoutRoles() const {
  // 0xFF cannot be a real answer, as the three role bits add up to 7 at most; 0 can.
  if (layoutRoles_ == 0xFF) {
    layoutRoles_ = (dynamic_cast<const ILayoutElement*>(this) ? kLayoutElement : 0) |
                   (dynamic_cast<const ILayoutController*>(this) ? kLayoutController : 0) |
                   (dynamic_cast<const ILayoutIgnorer*>(this) ? kLayoutIgnorer : 0);
  }
  return layoutRoles_;
}

uint64_t HashFloat(uint64_t h, float f) {
  uint32_t bits;
  // Takes the exact bits, so 0 and -0 hash differently.
  std::memcpy(&bits, &f, sizeof bits);
  return HashMix(h, bits);
}

}  // namespace engine::ui
