#pragma once
// Corners of a rotated 2D box area.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace BoxAreaExtensions {

// A box collision area as it sits on a node: its centre (offset) and size in the node's local
// space. Without a node it lies in world space as given.
struct BoxArea {
  engine::Vec2 offset{0, 0};
  engine::Vec2 size{1, 1};
  const engine::Transform* transform = nullptr;
};

// The four corners in world space with z = 0, in the order bottom-left, bottom-right, top-right,
// top-left before rotation: about the area's world centre, with half extents size × the node's
// world scale ÷ 2, each corner turned by the node's world z rotation (VectorExtensions::Rotate).
std::array<engine::Vec3, 4> GetPoints(const BoxArea& area);

}  // namespace BoxAreaExtensions
