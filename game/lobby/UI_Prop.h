#pragma once
// An item icon: a quality frame and the item's picture, or the unknown-item look.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

class UI_Prop : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> 品质image;
  engine::Ref<engine::ui::Image> 物品image;
  std::vector<std::shared_ptr<engine::render::Sprite>> 物品品质;  // the quality frames, by quality
  engine::Ref<engine::ui::Image> 未知物品;
  std::shared_ptr<engine::render::Sprite> 未知品质;

  // A known item: its picture (when given) in the item image and the frame of its quality. A
  // quality the list does not hold shows the unknown look instead.
  void 设置物品(std::shared_ptr<engine::render::Sprite> sprite = nullptr, int 品质 = 0);
  void 未知();
};
