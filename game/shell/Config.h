#pragma once
// Screen adaptation: the scene's UI canvas scaled from the resolution it was designed for down to
// the resolution the scene chose (never up).
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"

enum class ResolutionType : int32_t { Size_1920x1080 = 0, Size_1600x720 = 1, Size_2560x1440 = 2 };

template <>
struct engine::EnumTraits<ResolutionType> {
  static constexpr std::array<EnumMember<ResolutionType>, 3> members{{
      {ResolutionType::Size_1920x1080, "Size_1920x1080"},
      {ResolutionType::Size_1600x720, "Size_1600x720"},
      {ResolutionType::Size_2560x1440, "Size_2560x1440"},
  }};
};

class Config : public engine::Component {
 public:
  ResolutionType DesignResolution = ResolutionType::Size_1920x1080;
  ResolutionType RealResolution = ResolutionType::Size_1920x1080;
  int32_t GameFrame = 120;  // carried for the scenes; nothing reads it

  // The registered Config, else the first one in the loaded scenes (then remembered).
  static Config* Instance();
  // Width and height read from the value's name ("Size_(\d+)x(\d+)"); 1920 × 1080 when it does
  // not match.
  static std::pair<int32_t, int32_t> ExtractResolution(ResolutionType r);
  std::pair<int32_t, int32_t> DesignSize() const { return ExtractResolution(DesignResolution); }
  std::pair<int32_t, int32_t> RealSize() const { return ExtractResolution(RealResolution); }

  void Awake() override;
  // Scales the scene's canvas again (after the resolutions were changed).
  void ScaleCanvas();

 private:
  static inline engine::Ref<Config> instance;
};
