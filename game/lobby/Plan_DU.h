#pragma once
// The page behind the lobby's 度 button: scene content (the records) and a way back.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "game/ui/EffectManager.h"

class Plan_DU : public engine::Component {
 public:
  engine::Ref<BtnEffectManager> 返回;
  engine::Ref<engine::ui::LayoutGroup> LayoutGroup;

  void Start() override;
};
