/*
 * Answers questions about a node by following its parents up or its children down. The GetReal
 * functions climb from the node to its root and combine local values on the way; nothing is
 * cached, so a call costs one step per level.
 */
#include "game/util/TransformExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace TransformExtensions {

namespace {
std::size_t SiblingCount(const engine::Transform* t) {
  if (const engine::Transform* p = t->parent()) return p->childCount();
  const engine::Scene* s = t->gameObject()->scene();
  // A root without a scene counts as its own only sibling.
  return s ? s->rootCount() : 1;
}
}  // namespace

bool IsFirstChild(const engine::Transform* t) { return t->GetSiblingIndex() == 0; }

bool IsLastChild(const engine::Transform* t) {
  return static_cast<std::size_t>(t->GetSiblingIndex()) + 1 == SiblingCount(t);
}

void DestroyChildren(engine::Transform* t) {
  // Destroy only marks; the list of children stays as it is until the end of the frame.
  for (std::size_t i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
}

// Signs multiply too: an x of -1 under a parent with -1 gives 1. A null node gives the starting
// value (1, 1, 1).
engine::Vec3 GetRealScale(const engine::Transform* t) {
  engine::Vec3 s{1, 1, 1};
  for (const engine::Transform* n = t; n; n = n->parent()) {
    s.x *= n->localScale.x;
    s.y *= n->localScale.y;
    s.z *= n->localScale.z;
  }
  return s;
}

float GetRealRotation(const engine::Transform* t) {
  float z = 0;
  for (const engine::Transform* n = t; n; n = n->parent()) z = n->localEulerZ + z;
  return z;
}

bool GetRealActiveSelf(const engine::Transform* t) {
  for (const engine::Transform* n = t; n; n = n->parent())
    if (!n->gameObject()->activeSelf()) return false;
  return true;
}

// Unlike the GetReal walks, this dereferences the node at once, so it must not be null.
engine::Transform* FindChildByName(engine::Transform* t, std::string_view name) {
  if (t->gameObject()->name == name) return t;
  for (std::size_t i = 0; i < t->childCount(); ++i)
    if (engine::Transform* found = FindChildByName(t->GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace TransformExtensions
