#pragma once
// Playing and posing a clip on an animation player, the way the stars light and darken.
#include "engine/anim/Animation.h"

namespace AnimationExtensions {

// Forwards: the current state goes on from where it stands (its time is kept) at speed 1.
// Reversed: it jumps to its end (normalised time 1) and runs back at speed −1, stopping at its
// start. A missing player does nothing.
void Play(engine::anim::Animation* animation, bool reverse = false);

// Enables the player, sets its speed to 0 and shows the current state frozen at
// `normalizedTime`, written at once so the pose is there in this very frame.
void ToTest(engine::anim::Animation* animation, float normalizedTime = 1);

}  // namespace AnimationExtensions
