/*
 * Thin wrappers that turn a transform field into a TweenAccess, pack the end value into floats and
 * hand both to the current manager. The transform is passed twice, as the object the accessors
 * write to and as the target that ties the tween to its lifetime. No animation state is kept here.
 */
#include "engine/tween/TransformTweens.h"

namespace engine {
namespace {

// axis must be 0 for x or 1 for y, as it indexes both tables. The captureless lambdas convert to
// plain function pointers, so such a tween needs no allocated callable. A null t becomes a null
// obj, which To refuses.
TweenAccess Axis(Transform* t, int axis) {
  // One component of localPosition; the other two stay free for other tweens or code.
  static constexpr void (*get[2])(void*, float*) = {
      [](void* o, float* out) { out[0] = static_cast<Transform*>(o)->localPosition.x; },
      [](void* o, float* out) { out[0] = static_cast<Transform*>(o)->localPosition.y; }};
  static constexpr void (*set[2])(void*, const float*) = {
      [](void* o, const float* in) { static_cast<Transform*>(o)->localPosition.x = in[0]; },
      [](void* o, const float* in) { static_cast<Transform*>(o)->localPosition.y = in[0]; }};
  return {t, get[axis], set[axis], 1};
}

template <class T>
Tween Make(const TweenAccess& a, T to, float duration, Transform* t) {
  // Four floats fit the widest value type, and Pack fills only its own count. To copies the
  // numbers, so the buffer may end with this call.
  float v[4] = {};
  TweenValue<T>::Pack(to, v);
  return Tweens::Current().To(a, v, duration, t);
}

template <class T>
Tween MakePunch(const TweenAccess& a, T punch, float duration, int vibrato, float elasticity, Transform* t) {
  float v[4] = {};
  TweenValue<T>::Pack(punch, v);
  return Tweens::Current().Punch(a, v, duration, vibrato, elasticity, t);
}

}  // namespace

Tween TweenScale(Transform* t, Vec3 to, float duration) {
  return Make(FieldAccess<&Transform::localScale>(t), to, duration, t);
}

Tween TweenScale(Transform* t, float uniform, float duration) {
  return TweenScale(t, Vec3{uniform, uniform, uniform}, duration);
}

Tween TweenLocalMove(Transform* t, Vec3 to, float duration) {
  return Make(FieldAccess<&Transform::localPosition>(t), to, duration, t);
}

// A plain float packs into one slot, matching the single component that Axis reads and writes.
Tween TweenLocalMoveX(Transform* t, float x, float duration) { return Make(Axis(t, 0), x, duration, t); }
Tween TweenLocalMoveY(Transform* t, float y, float duration) { return Make(Axis(t, 1), y, duration, t); }

Tween TweenLocalRotateZ(Transform* t, float degrees, float duration) {
  return Make(FieldAccess<&Transform::localEulerZ>(t), degrees, duration, t);
}

Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(FieldAccess<&Transform::localScale>(t), punch, duration, vibrato, elasticity, t);
}

Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(FieldAccess<&Transform::localPosition>(t), punch, duration, vibrato, elasticity, t);
}

Tween PunchRotation(Transform* t, float degrees, float duration, int vibrato, float elasticity) {
  return MakePunch(FieldAccess<&Transform::localEulerZ>(t), degrees, duration, vibrato, elasticity, t);
}

}  // namespace engine
