#pragma once
// A two-state button: a click runs its click action, then flips between its inactive and active
// looks. Its click fires in the middle of the press animation.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/EffectManager.h"

class ChangeButton : public UI_Button {
 public:
  engine::Ref<engine::GameObject> 未激活状态;  // the look while off
  engine::Ref<engine::GameObject> 激活状态;    // the look while on
  bool On = false;

  ChangeButton() { Mode = UIButtonTriggerMode::动画中间; }

  // Sets On and shows the matching look.
  void ChangeStatus(bool b);
  void OnClick() override;
};
