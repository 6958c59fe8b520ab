#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Enum.h"

// Press tracking of a press button.
enum class UIButtonPointStatus : int32_t { 正常 = 0, 按下 = 1, 松开 = 2 };
// When a press button fires: as its press animation starts, at its middle, at its end, or on a
// release that followed the press without any movement.
enum class UIButtonTriggerMode : int32_t { 动画开始 = 0, 动画中间 = 1, 动画结束 = 2, 精准按下 = 3 };
// Declared for button states; nothing reads it.
enum class ButtonStatus : int32_t { Default = 0, Hover = 1, Disable = 2 };

template <>
struct engine::EnumTraits<UIButtonPointStatus> {
  static constexpr std::array<EnumMember<UIButtonPointStatus>, 3> members{{
      {UIButtonPointStatus::正常, "正常", "normal"},
      {UIButtonPointStatus::按下, "按下", "pressed"},
      {UIButtonPointStatus::松开, "松开", "released"},
  }};
};
template <>
struct engine::EnumTraits<UIButtonTriggerMode> {
  static constexpr std::array<EnumMember<UIButtonTriggerMode>, 4> members{{
      {UIButtonTriggerMode::动画开始, "动画开始", "at animation start"},
      {UIButtonTriggerMode::动画中间, "动画中间", "at the middle of the animation"},
      {UIButtonTriggerMode::动画结束, "动画结束", "at animation end"},
      {UIButtonTriggerMode::精准按下, "精准按下", "precise press: on release"},
  }};
};
template <>
struct engine::EnumTraits<ButtonStatus> {
  static constexpr std::array<EnumMember<ButtonStatus>, 3> members{{
      {ButtonStatus::Default, "Default"},
      {ButtonStatus::Hover, "Hover"},
      {ButtonStatus::Disable, "Disable"},
  }};
};
