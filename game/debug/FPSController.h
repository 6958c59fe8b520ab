#pragma once
// The frame rate measured over fixed windows of real time, shown in a text coloured by quality,
// with the vertical-sync setting, the frame time and optionally the lowest and highest rates.
// At start it applies the vertical-sync and target-frame-rate settings; a release build hides it.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

class FPSController : public engine::Component {
 public:
  int 游戏帧数 = 60;      // target frame rate to apply, or the one read back
  bool 设定帧数 = false;  // apply 游戏帧数 at start
  bool 垂直同步 = false;
  float updateInterval = 0.5f;  // length of a measuring window, seconds
  bool showFPS = true;
  bool showMilliseconds = true;
  bool showMinMax = false;
  engine::Ref<engine::ui::Text> fpsText;
  engine::Color highFPSColor{0, 1, 0, 1};                         // above 50
  engine::Color mediumFPSColor{1, 0.92156863f, 0.015686275f, 1};  // above 30 up to 50
  engine::Color lowFPSColor{1, 0, 0, 1};                          // 30 and below

  float GetCurrentFPS() const { return currentFPS_; }
  void ResetMinMax();
  void ToggleFPSDisplay(bool show);
  float minFPS() const { return minFPS_; }
  float maxFPS() const { return maxFPS_; }

  void Start() override;
  void Update() override;

 private:
  void Show(float rate);
  float accumDeltaTime_ = 0;
  int frames_ = 0;
  float timeLeft_ = 0;
  float currentFPS_ = 0;
  float minFPS_ = std::numeric_limits<float>::max();
  float maxFPS_ = 0;
  bool measured_ = false;
};
