#pragma once
// Endless decorative animations on one object: each entry fades, turns or scales it from a start
// value to an end value (and back, when reversed), pauses, and runs again, all entries side by side.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

enum class LumoAnimationType : int32_t { 透明度 = 0, 旋转 = 1, 缩放 = 2 };

template <>
struct engine::EnumTraits<LumoAnimationType> {
  static constexpr std::array<EnumMember<LumoAnimationType>, 3> members{{
      {LumoAnimationType::透明度, "透明度", "opacity"},
      {LumoAnimationType::旋转, "旋转", "rotation"},
      {LumoAnimationType::缩放, "缩放", "scale"},
  }};
};

struct LumoAnimationInfo {
  LumoAnimationType Type = LumoAnimationType::透明度;
  float Duration = 1;  // one run; below 0.1 counts as 0.1
  float StartValue = 0;
  float EndValue = 0;
  float Interval = 0;  // pause between runs
  int32_t Num = 0;     // carried for the scenes; runs repeat without end
  bool Reverse = false;
};

class LumoAnimation : public engine::Component {
 public:
  std::vector<LumoAnimationInfo> AnimationInfos;
  engine::Ref<engine::ui::CanvasGroup> _CanvasGroup;

  // The fading group, added to the object on first use when none was set.
  engine::ui::CanvasGroup* CanvasGroup();

  void Start() override;

  // The value of an entry applied to the object. A rotation turns the object about the screen's
  // axis (the only one a flat UI has): its world rotation becomes v degrees.
  void Set(const LumoAnimationInfo& info, float v);

 private:
  void StartAnimation(LumoAnimationInfo info);
};
