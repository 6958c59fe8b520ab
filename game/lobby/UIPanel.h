#pragma once
// A panel wrapper with a notification dot: opening the panel clears the dot; its close button
// closes the panel (or, with the panel gone, takes its own object away).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/lobby/UI_RedDot.h"
#include "game/shell/Panel.h"

class UIPanel : public engine::Component {
 public:
  engine::Ref<::Panel> Panel;
  engine::Ref<engine::ui::Button> 关闭按钮;
  engine::Ref<UI_RedDot> 红点;

  // The panel was shown: its news has been seen.
  void ShowPanel();
  void ClosePanel();

  void Awake() override;
};
