#pragma once
// A two-state switch: a knob that slides between two mirrored places and an on and an off label
// that fade in and out. The scene puts the knob at one of the places; the switch keeps that
// distance from the centre as the knob's travel for good, so clicks during an animation never
// shorten it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class OnOff : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> Btn;
  engine::Ref<engine::GameObject> 切换物体;
  bool On = true;
  engine::Ref<engine::ui::Text> 开;
  engine::Ref<engine::ui::Text> 关;

  void Awake() override;
  void Start() override;

  // Sets the state and the action of every toggle, and moves there in 0.1 s.
  OnOff* Init(bool val, std::function<void()> fun = {});
  // The click: flips, runs the action, animates.
  void 切换();
  // Knob and labels to the current state over 动画时间 seconds.
  void 动画(float 动画时间 = 0.25f);

  // The knob's distance from the centre at rest.
  float RestDistance() const { return distance_; }

 private:
  void TakeRestDistance();

  std::function<void()> Fun;
  float distance_ = 0;
  bool hasDistance_ = false;
};
