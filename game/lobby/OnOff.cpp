#include "game/lobby/OnOff.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIPlatform.h"

void OnOff::TakeRestDistance() {
  if (hasDistance_ || !切换物体) return;
  distance_ = std::fabs(切换物体->transform()->localPosition.x);
  hasDistance_ = true;
}

void OnOff::Awake() { TakeRestDistance(); }

void OnOff::Start() {
  if (!Btn) return;
  engine::Ref<OnOff> self(this);
  Btn->onClick.AddListener([self] {
    if (self) self->切换();
  });
}

OnOff* OnOff::Init(bool val, std::function<void()> fun) {
  On = val;
  Fun = std::move(fun);
  动画(0.1f);
  return this;
}

void OnOff::切换() {
  On = !On;
  if (Fun) {
    auto fun = Fun;
    fun();
  }
  动画(0.25f);
}

void OnOff::动画(float 动画时间) {
  TakeRestDistance();
  // The running animation ends where it stands; the new one takes over from there.
  if (切换物体) {
    engine::KillTweens(切换物体->transform());
    // With calm motion the knob is at its place at once; the words still fade.
    engine::TweenLocalMoveX(切换物体->transform(), On ? -distance_ : distance_,
                            UIPlatform::IsReducedMotion() ? 0.f : 动画时间);
  }
  if (开) {
    engine::KillTweens(开.get());
    engine::TweenFade(开.get(), On ? 1.f : 0.f, 动画时间);
  }
  if (关) {
    engine::KillTweens(关.get());
    engine::TweenFade(关.get(), On ? 0.f : 1.f, 动画时间);
  }
}
