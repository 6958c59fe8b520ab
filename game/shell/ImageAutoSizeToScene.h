#pragma once
// A background picture that covers the whole canvas, centred or pinned to the bottom edge.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
// The screen fitting's base of the views lives with the views, below the shell.
#include "game/ui/ScreenCompatibility.h"

enum class 定位 : int32_t { 中间 = 0, 正下方 = 1 };

template <>
struct engine::EnumTraits<定位> {
  static constexpr std::array<EnumMember<定位>, 2> members{{
      {定位::中间, "中间", "middle"},
      {定位::正下方, "正下方", "directly below"},
  }};
};

class ImageAutoSizeToScene : public engine::Component {
 public:
  ::定位 定位 = ::定位::中间;

  void Awake() override;
  void Start() override;
  void 设置定位();

 private:
  engine::Ref<engine::ui::Image> Image;
};
