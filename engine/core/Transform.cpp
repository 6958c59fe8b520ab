/*
 * Gives the object tree a spatial view: hierarchy calls go to the owning GameObject, and placement
 * is worked out from the local fields on each call. World values come from walking up the parents,
 * with nothing cached, so a change to an ancestor shows at once and the cost grows with depth.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* Transform::parentObject() const { return gameObject()->parent(); }

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return gameObject()->childCount(); }
Transform* Transform::GetChild(std::size_t i) const { return gameObject()->child(i)->transform(); }
// A null parent makes the object a root.
void Transform::SetParent(Transform* p, int index) { gameObject()->SetParent(p ? p->gameObject() : nullptr, index); }
int Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { gameObject()->SetSiblingIndex(i); }
void Transform::SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
void Transform::SetAsFirstSibling() { gameObject()->SetAsFirstSibling(); }
Transform* Transform::Find(std::string_view path) const {
  GameObject* g = gameObject()->FindChild(path);
  return g ? g->transform() : nullptr;
}

Affine2 Transform::LocalMatrix() const {
  return Affine2::TRS({localPosition.x, localPosition.y}, localEulerZ, {localScale.x, localScale.y});
}

// The parent's matrix stands on the left, so a point goes through the local placement first and
// the ancestors' after it.
Affine2 Transform::LocalToWorld() const {
  const Transform* p = parent();
  return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
  const Vec2 p = LocalToWorld().Apply({0, 0});
  // Depth adds up the tree unscaled: the 2D transforms leave z alone.
  float z = localPosition.z;
  for (const Transform* t = parent(); t; t = t->parent()) z += t->localPosition.z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  // Work in the parent's space so that a RectTransform's anchoring is respected.
  const Affine2 parentToWorld = p ? p->LocalToWorld() : Affine2{};
  const Vec2 inParent = parentToWorld.Inverse().Apply({world.x, world.y});
  // Shift by the difference instead of assigning: with localPosition.x 10 and an anchor adding 15,
  // the origin sits at 25; a target of 40 adds 15, giving localPosition.x 25.
  const Vec2 placedOrigin = LocalMatrix().Apply({0, 0});
  localPosition.x += inParent.x - placedOrigin.x;
  localPosition.y += inParent.y - placedOrigin.y;
  float parentZ = 0;
  for (const Transform* t = p; t; t = t->parent()) parentZ += t->localPosition.z;
  localPosition.z = world.z - parentZ;
}

// Multiplies axis by axis and leaves rotation out: 2 under a parent of 3 reads 6.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
    s.z *= p->localScale.z;
  }
  return s;
}

}  // namespace engine
