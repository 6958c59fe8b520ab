/*
 * Rocks the object around its resting angle in an endless tween sequence, and Update starts or
 * stops it when the reduced-motion setting changes. Start must record _restZ first, as each swing
 * is measured from it.
 */
#include "game/lobby/Mark.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UIPlatform.h"

void Mark::Start() {
  // The resting angle in (−180, 180]: 350 swings about −10, not the long way round 350.
  float z = transform()->localEulerZ;
  // Wraps into [0, 360) first: −190 becomes 170, and 350 stays 350 until the next line makes it
  // −10.
  z -= 360.f * std::floor(z / 360.f);
  if (z > 180) z -= 360;
  _animZ = _restZ = z;
  if (!UIPlatform::IsReducedMotion()) Swing();
}

void Mark::Update() {
  if (UIPlatform::IsReducedMotion() == !_swinging) return;
  if (_swinging) {
    // Killed before the angle is restored, or the running tween would overwrite it.
    engine::KillTweens(this);
    _swinging = false;
    _animZ = _restZ;
    transform()->localEulerZ = _restZ;
  } else {
    Swing();
  }
}

void Mark::Swing() {
  _swinging = true;
  const float z = _restZ;
  auto& tweens = engine::Tweens::Current();
  const auto swingTo = [this, &tweens](float angle) {
    return tweens
        .To([this] { return _animZ; },
            [this](float v) {
              _animZ = v;
              transform()->localEulerZ = v;
            },
            angle, halfSwingDuration, this)
        .SetEase(engine::Ease::InOutSine);
  };
  engine::Sequence seq = tweens.NewSequence();
  seq.Append(swingTo(z + swingAngle))
      .Append(swingTo(z - swingAngle))
      .Append(swingTo(z + swingAngle))
      .Append(swingTo(z - swingAngle))
      .Append(swingTo(z))
      .AppendInterval(pauseDuration)
      .SetLoops(-1)
      .SetTarget(this);
}

// The tween callbacks hold a raw this, so they must not outlive the component.
void Mark::OnDestroy() { engine::KillTweens(this); }
