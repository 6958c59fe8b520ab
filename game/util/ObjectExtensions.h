#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

// Copies of object templates placed under a parent node, and turning and mirroring of objects.
namespace ObjectExtensions {

inline engine::GameObject* 创建(const engine::Template& tmpl, engine::Transform* parent) {
  return engine::Instantiate(tmpl, parent ? parent->gameObject() : nullptr);
}

// The copy's component of type T (null when the copy has none).
template <class T>
T* 创建(const engine::Template& tmpl, engine::Transform* parent) {
  engine::GameObject* go = 创建(tmpl, parent);
  return go ? go->GetComponent<T>() : nullptr;
}

// `num` copies one after another; `fun` sees each copy's T and its index right after it is made.
template <class T>
void 批量创建(const engine::Template& tmpl, engine::Transform* parent, int num,
              const std::function<void(T*, int)>& fun) {
  for (int i = 0; i < num; ++i) {
    T* t = 创建<T>(tmpl, parent);
    if (fun) fun(t, i);
  }
}

// Turns the object in the world so that its z rotation is VectorExtensions::GetAngle(target,
// its position) − 90 degrees. (The angle is measured from the target towards the object: the
// object's up axis ends up pointing away from the target.)
void Face(engine::GameObject* obj, engine::Vec3 target);

// Mirrors the object left to right: its local scale becomes (−x, y, 0). Texts below it are
// mirrored back so that they still read the right way: the nearest text on every path down gets
// (−x, y, 0) as well, and nothing below a text is touched.
void ReverseLeftAndRight(engine::GameObject* obj);

}  // namespace ObjectExtensions
