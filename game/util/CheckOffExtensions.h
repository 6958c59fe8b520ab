#pragma once
// The click-outside test views use to close themselves.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Stored with the component that embeds it.
struct ClickOff {
  bool On = false;                                // the test is active
  engine::Ref<engine::GameObject> RayCastTarget;  // its hierarchy counts as inside; may be absent
};

namespace CheckOffExtensions {

// Call once per frame. In a frame where the left mouse button went down (the press, not the
// release) while `On` holds, the UI is ray cast at the mouse position across every ray caster,
// and `fun` runs unless the topmost hit is `RayCastTarget` or lies below it. Nothing hit, a hit
// object that is gone, or no `RayCastTarget` all count as outside.
void CheckOff(const ClickOff& clickOff, const std::function<void()>& fun = {});

// True when `node` is `ancestor` or lies below it.
bool IsChildOrSame(const engine::GameObject* node, const engine::GameObject* ancestor);
bool IsChildOrSame(const engine::Transform* node, const engine::Transform* ancestor);

}  // namespace CheckOffExtensions
