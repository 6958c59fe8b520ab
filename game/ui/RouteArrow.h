#pragma once
// An arrow stretched between two points with a number on it, and one attribute row (icon, name,
// value, optional percentage bar).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class RouteArrow : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> 箭头;
  engine::Ref<engine::ui::Text> 编号;

  // A copy of the template "Import/RouteArrow/RouteArrow" under parent.
  static RouteArrow* 生成箭头(engine::Transform* parent);
  // Midway between the points, as long as their distance, turned along end − start, numbered id.
  void 设置(engine::Vec2 start, engine::Vec2 end, int id);
};

class Attritem : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> text;  // the name
  engine::Ref<engine::ui::Text> ValueText;
  engine::Ref<engine::ui::Slider> Slider;
  engine::Color Color = engine::Color::white();
  int Value = 999;
  bool Ratio = false;  // the value is a percentage shown with the bar

  // With a slider only: the bar's fill takes the colour and shows only for a percentage.
  void SetColor(engine::Color color);
  void SetValue(int value);
};
