#pragma once
// The time-limit options of 悟: choose the seconds with the swipe selector, then start.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/EffectManager.h"
#include "game/ui/OptionsSwipeSelector.h"

class Plan_WU : public engine::Component {
 public:
  engine::Ref<BtnEffectManager> 返回;
  engine::Ref<BtnEffectManager> 开始游戏;
  engine::Ref<OptionsSwipeSelector> 块选择;

  void Start() override;
  // The lobby's 悟 run with the chosen time limit.
  void 开始();
};
