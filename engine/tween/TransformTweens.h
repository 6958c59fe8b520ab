#pragma once
// Shortcuts that tween a Transform's own fields. Each is targeted at the transform: Kill(transform)
// stops it, and it ends silently once the transform's object is destroyed. A null transform gives
// an inactive handle (and a warning).
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween TweenScale(Transform* t, Vec3 to, float duration);
Tween TweenScale(Transform* t, float uniform, float duration);  // x, y and z alike
Tween TweenLocalMove(Transform* t, Vec3 to, float duration);
Tween TweenLocalMoveX(Transform* t, float x, float duration);
Tween TweenLocalMoveY(Transform* t, float y, float duration);
// Degrees, taken as they are: 350 → 10 turns the long way back through 180.
Tween TweenLocalRotateZ(Transform* t, float degrees, float duration);

// Punches: a shake around the present value that ends exactly on it (see Tweens::Punch).
Tween PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform* t, float degrees, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace engine
