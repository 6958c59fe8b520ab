/*
 * Turns objects and mirrors them left to right by writing local transform values, so the effect of
 * the parents has to be cancelled.
 */
#include "game/util/ObjectExtensions.h"

#include "engine/ui/Text.h"
#include "game/util/TransformExtensions.h"
#include "game/util/VectorExtensions.h"

namespace ObjectExtensions {

namespace {
void MirrorScale(engine::Transform* t) {
  const engine::Vec3 s = t->localScale;
  t->localScale = {-s.x, s.y, 0};
}

// A text's own flip cancels the one inherited from the root, -1 times -1, so its children need
// none.
void MirrorTextsBelow(engine::Transform* t) {
  for (std::size_t i = 0; i < t->childCount(); ++i) {
    engine::Transform* child = t->GetChild(i);
    if (child->gameObject()->GetComponent<engine::ui::Text>()) MirrorScale(child);
    else MirrorTextsBelow(child);
  }
}
}  // namespace

void Face(engine::GameObject* obj, engine::Vec3 target) {
  engine::Transform* t = obj->transform();
  const float world = VectorExtensions::GetAngle(target, t->position()) - 90.f;
  const engine::Transform* parent = t->parent();
  // Local angles add to the parent's, so a world angle of 30 under a parent at 50 needs -20.
  t->localEulerZ = world - (parent ? TransformExtensions::GetRealRotation(parent) : 0.f);
}

void ReverseLeftAndRight(engine::GameObject* obj) {
  MirrorScale(obj->transform());
  MirrorTextsBelow(obj->transform());
}

}  // namespace ObjectExtensions
