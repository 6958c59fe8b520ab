#pragma once
// On-screen direction buttons wired to actions, and a held mouse button turned into clicks at a
// fixed minimum interval.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/ui/Selectable.h"

enum class 移动方向 : int32_t { 上 = 0, 下 = 1, 左 = 2, 右 = 3 };

struct 移动按键 {
  ::移动方向 方向 = ::移动方向::上;
  engine::Ref<engine::ui::Button> Button;
  std::function<void()> ClickFun;  // set by code; may be absent
};

class MoveController : public engine::Component {
 public:
  std::vector<移动按键> 移动按键组;

  // The first entry of that direction, or null.
  移动按键* 上() { return Find(移动方向::上); }
  移动按键* 下() { return Find(移动方向::下); }
  移动按键* 左() { return Find(移动方向::左); }
  移动按键* 右() { return Find(移动方向::右); }

  // Each button calls its entry's ClickFun as it is at the moment of the click.
  void Start() override;

 private:
  移动按键* Find(移动方向 d);
};

class MouseButton {
 public:
  enum class 类型 : int32_t { 左键 = 0, 右键 = 1 };

  float ClickInterval = 0.5f;  // game seconds between two accepted clicks

  // Meant to be called once a frame: true (and the action run) when the button is held or went
  // down this frame and the interval since the last accepted click has passed.
  bool 左键单击(const std::function<void()>& action = {}) { return 单击(类型::左键, action); }
  bool 右键单击(const std::function<void()>& action = {}) { return 单击(类型::右键, action); }
  bool 单击(类型 kind, const std::function<void()>& action);

 private:
  float LastClickTime = 0;
};

template <>
struct engine::EnumTraits<移动方向> {
  static constexpr std::array<EnumMember<移动方向>, 4> members{{
      {移动方向::上, "上", "up"},
      {移动方向::下, "下", "down"},
      {移动方向::左, "左", "left"},
      {移动方向::右, "右", "right"},
  }};
};
template <>
struct engine::EnumTraits<MouseButton::类型> {
  static constexpr std::array<EnumMember<MouseButton::类型>, 2> members{{
      {MouseButton::类型::左键, "左键", "left button"},
      {MouseButton::类型::右键, "右键", "right button"},
  }};
};
