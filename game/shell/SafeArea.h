#pragma once
// Keeps a rectangle stretched over its parent clear of the screen's unsafe top and bottom strips
// (notches, rounded corners). The insets count half: the screen's own bars already take some.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Listen.h"

class SafeArea : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> rect;
  // Called after the adjustment.
  Listen StartEndFun;

  void Awake() override;
  void Start() override;
};
