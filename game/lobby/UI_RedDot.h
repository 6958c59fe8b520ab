#pragma once
// A notification dot, hidden from its first frame until shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class UI_RedDot : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> Image;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

  void 显示();
  void 隐藏();

  void Start() override;
};
