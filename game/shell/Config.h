#pragma once
// Screen adaptation: the scene's UI canvas scaled from the resolution it was designed for down to
// the resolution the scene chose (never up). The game's own scenes ask for more: the target is the
// screen's safe area as it is, followed while the scene shows, and a larger one scales the canvas
// up as well, so the whole design fits the safe part of any screen.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/shell/ScreenShape.h"

enum class ResolutionType : int32_t {
  Size_1920x1080 = 0,
  Size_1600x720 = 1,
  Size_2560x1440 = 2,
  Size_1080x1920 = 3,  // the game's portrait design
};

template <>
struct engine::EnumTraits<ResolutionType> {
  static constexpr std::array<EnumMember<ResolutionType>, 4> members{{
      {ResolutionType::Size_1920x1080, "Size_1920x1080"},
      {ResolutionType::Size_1600x720, "Size_1600x720"},
      {ResolutionType::Size_2560x1440, "Size_2560x1440"},
      {ResolutionType::Size_1080x1920, "Size_1080x1920"},
  }};
};

class Config : public engine::Component {
 public:
  ResolutionType DesignResolution = ResolutionType::Size_1920x1080;
  ResolutionType RealResolution = ResolutionType::Size_1920x1080;
  int32_t GameFrame = 120;  // carried for the scenes; nothing reads it
  // The target is the screen's safe area, measured, instead of RealResolution; a change of the
  // screen or its safe area while the scene shows scales the canvas again (with a warning).
  bool followScreen = false;
  // A target scale above 1 is applied too.
  bool allowUpscale = false;
  // The scaler to scale; when unset, the first one in the loaded scenes.
  engine::Ref<engine::ui::CanvasScaler> scaler;

  // The registered Config, else the first one in the loaded scenes (then remembered).
  static Config* Instance();
  // Width and height read from the value's name ("Size_(\d+)x(\d+)"); 1920 × 1080 when it does
  // not match.
  static std::pair<int32_t, int32_t> ExtractResolution(ResolutionType r);
  std::pair<int32_t, int32_t> DesignSize() const { return ExtractResolution(DesignResolution); }
  std::pair<int32_t, int32_t> RealSize() const { return ExtractResolution(RealResolution); }

  void Awake() override;
  void Update() override;
  // Scales the scene's canvas again (after the resolutions were changed).
  void ScaleCanvas();

 private:
  static inline engine::Ref<Config> instance;
  ScreenShape scaledFor_;
};
