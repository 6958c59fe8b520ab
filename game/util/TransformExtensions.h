#pragma once
// Questions and chores on a node of the object hierarchy.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace TransformExtensions {

// Sibling position tests. A root object's siblings are its scene's other roots.
bool IsFirstChild(const engine::Transform* t);
bool IsLastChild(const engine::Transform* t);

// Destroys the object of every direct child; they go at the end of the frame, so the children
// are still counted until then.
void DestroyChildren(engine::Transform* t);

// The product of the local scales of the node and all its ancestors, per component.
engine::Vec3 GetRealScale(const engine::Transform* t);

// The node's rotation in the world, root × … × parent × node. Rotations here are turns about z,
// so that product is the sum of the local angles (degrees, counter-clockwise, not wrapped).
float GetRealRotation(const engine::Transform* t);

// False as soon as the node or an ancestor has its own active flag off.
bool GetRealActiveSelf(const engine::Transform* t);

// The node itself when its name is `name`, else the first match of a depth-first search of its
// children in sibling order (inactive ones included), else null.
engine::Transform* FindChildByName(engine::Transform* t, std::string_view name);

}  // namespace TransformExtensions
