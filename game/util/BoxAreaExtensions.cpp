/*
 * Builds an upright rectangle around the area's centre, then turns each corner about that centre.
 * Scaling comes before turning, so the half extents stay aligned with the box's own sides.
 */
#include "game/util/BoxAreaExtensions.h"

#include "game/util/TransformExtensions.h"
#include "game/util/VectorExtensions.h"

namespace BoxAreaExtensions {

std::array<engine::Vec3, 4> GetPoints(const BoxArea& area) {
  engine::Vec2 centre = area.offset;
  engine::Vec2 scale{1, 1};
  float rotation = 0;
  if (const engine::Transform* t = area.transform) {
    // The centre of the world bounds of a turned box is its turned centre.
    centre = t->TransformPoint(area.offset);
    const engine::Vec3 s = t->lossyScale();
    scale = {s.x, s.y};
    rotation = TransformExtensions::GetRealRotation(t);
  }
  // Without a node the scale stays 1 and the rotation 0. A size of 4 × 2 at scale (2, 1) gives hx
  // = 4 and hy = 1.
  const float hx = area.size.x * scale.x / 2, hy = area.size.y * scale.y / 2;
  const engine::Vec2 corners[4] = {{centre.x - hx, centre.y - hy},
                                   {centre.x + hx, centre.y - hy},
                                   {centre.x + hx, centre.y + hy},
                                   {centre.x - hx, centre.y + hy}};
  std::array<engine::Vec3, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = VectorExtensions::Rotate(corners[i], centre, rotation);
  return out;
}

}  // namespace BoxAreaExtensions
