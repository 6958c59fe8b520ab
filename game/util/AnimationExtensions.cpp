#include "game/util/AnimationExtensions.h"

#include <algorithm>

namespace AnimationExtensions {

void Play(engine::anim::Animation* animation, bool reverse) {
  if (!animation) return;
  if (reverse) {
    animation->Play({}, 1.0);
    animation->speed = -1;
  } else {
    animation->Play();
    animation->speed = 1;
  }
}

void ToTest(engine::anim::Animation* animation, float normalizedTime) {
  if (!animation) return;
  animation->SetEnabled(true);
  animation->speed = 0;
  // Before the start is the start (a negative time would mean "keep" to the player).
  animation->Play({}, std::max(0.f, normalizedTime));
  animation->Sample();
}

}  // namespace AnimationExtensions
