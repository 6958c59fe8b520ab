#pragma once
// The target-count options of 道: choose a tile count with the swipe selector, then start.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/EffectManager.h"
#include "game/ui/OptionsSwipeSelector.h"

class Plan_DAO : public engine::Component {
 public:
  engine::Ref<BtnEffectManager> 返回;
  engine::Ref<BtnEffectManager> 开始游戏;
  engine::Ref<OptionsSwipeSelector> 块选择;

  void Start() override;
  // The lobby's 道 run with the chosen count.
  void 开始();
};
