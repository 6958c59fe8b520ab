#pragma once
// A number that rolls to its next value, shown through a text at every step.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class SimpleNumberRoller : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> targetText;  // the text on its own object when not set
  float animationDuration = 1;
  float currentValue = 0;

  // Rolls from the present value to `targetValue` (quadratic ease-out), the text showing
  // fun(value) at every step. A roll still running stops where it is and the new one goes on
  // from there.
  void RollTo(float targetValue, std::function<std::string(float)> fun);
  // Shows `str` at once; the value stays.
  void Set(const std::string& str);

  void Awake() override;
  void OnDestroy() override;
};
