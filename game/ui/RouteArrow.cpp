/*
 * Places a route arrow between two points and fills an attribute row. Ratio decides how the row
 * looks, so it has to be set before SetColor and SetValue, which read it when called.
 */
#include "game/ui/RouteArrow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/data/ImportExtensions.h"
#include "game/util/VectorExtensions.h"

RouteArrow* RouteArrow::生成箭头(engine::Transform* parent) { return ImportExtensions::创建<RouteArrow>(parent); }

void RouteArrow::设置(engine::Vec2 start, engine::Vec2 end, int id) {
  // The points are in the parent's local space, as their middle goes straight into localPosition:
  // (0, 0) and (300, 400) put the arrow at (150, 200), 500 long.
  const engine::Vec2 mid = (start + end) / 2;
  transform()->localPosition = {mid.x, mid.y, 0};
  if (箭头) {
    if (auto* rt = engine::ui::RectOf(箭头.get()))
      rt->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, engine::Vec2::Distance(start, end));
    箭头->transform()->localEulerZ = VectorExtensions::GetAngle(start, end);
  }
  if (编号) 编号->text = std::to_string(id);
}

void Attritem::SetColor(engine::Color color) {
  if (!Slider) return;
  if (auto fill = Slider->fillRect)
    if (auto* image = fill->gameObject()->GetComponent<engine::ui::Image>()) image->color = color;
  // Without a percentage the bar is hidden and the number takes the spare width instead.
  Slider->gameObject()->SetActive(Ratio);
  if (ValueText) {
    auto* le = ValueText->gameObject()->GetOrAddComponent<engine::ui::LayoutElement>();
    le->SetFlexibleWidth(Ratio ? 0.f : 1.f);
  }
}

void Attritem::SetValue(int value) {
  Value = value;
  if (ValueText) ValueText->text = std::to_string(value) + (Ratio ? "%" : "");
  if (Slider) Slider->SetValue(static_cast<float>(value));
}
