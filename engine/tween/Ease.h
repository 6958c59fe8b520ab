#pragma once
// Easing curves: a map of normalised time [0, 1] onto progress, 0 at 0 and exactly 1 at 1.
#include <array>

#include "engine/core/Enum.h"

namespace engine {

// The curves read best as the families they come in, three to a line.
// clang-format off
enum class Ease : unsigned char {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Every tween starts with this curve unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves pull past their ends; 1.70158 gives the classic ~10 % overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress of `ease` at normalised time `t` (clamped to [0, 1]). `overshoot` only shapes the back
// curves. The ends are exact: 0 at t ≤ 0 and 1 at t ≥ 1, so a finished tween lands on its end value.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// clang-format off
template <>
struct EnumTraits<Ease> {
  static constexpr std::array<EnumMember<Ease>, 31> members{{
      {Ease::Linear, "Linear"},
      {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
      {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
      {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
      {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
      {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
      {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
      {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
      {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
      {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
  }};
};
// clang-format on

}  // namespace engine
