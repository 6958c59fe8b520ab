#pragma once
// One stacked tip: its background slides in from the left, it stays for the time asked, then
// fades out in 0.3 s and is gone.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

class Tip : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> Text;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
  engine::Ref<engine::ui::Image> Image;
  engine::Ref<engine::ui::HorizontalLayoutGroup> LayoutGroup;
  engine::Ref<engine::ui::ContentSizeFitter> SizeFitter;

  // The background stays off until the tip has been laid out around its text.
  void Awake() override;
  // Lives `持续时间` + 0.3 s from now.
  void 提示(const std::string& content, float 持续时间);

 private:
  void 出场动画();
  void Rebuild();
};
