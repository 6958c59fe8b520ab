#include "game/debug/FPSController.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "game/shell/GlobalSystem.h"

void FPSController::Start() {
  GlobalSystem::正式环境隐藏(gameObject());
  timeLeft_ = updateInterval;
  engine::QualitySettings::vSyncCount = 垂直同步 ? 1 : 0;
  if (设定帧数) engine::Application::targetFrameRate = 游戏帧数;
  else 游戏帧数 = engine::Application::targetFrameRate;
  Show(0);
}

void FPSController::Update() {
  if (!showFPS || !fpsText) return;
  const float d = engine::Time::unscaledDeltaTime();
  timeLeft_ -= d;
  accumDeltaTime_ += d;
  ++frames_;
  if (timeLeft_ > 0) return;
  const float rate = accumDeltaTime_ > 0 ? float(frames_) / accumDeltaTime_ : 0.f;
  currentFPS_ = rate;
  measured_ = true;
  if (rate > 0 && rate < minFPS_) minFPS_ = rate;
  if (rate > maxFPS_) maxFPS_ = rate;
  Show(rate);
  accumDeltaTime_ = 0;
  frames_ = 0;
  timeLeft_ = updateInterval;
}

void FPSController::Show(float r) {
  if (!fpsText) return;
  fpsText->color = r > 50 ? highFPSColor : r > 30 ? mediumFPSColor : lowFPSColor;
  std::string s = fmt::format("垂直同步: {}", 垂直同步 ? "True" : "False");
  s += fmt::format("\nFPS: {:.1f}({})", r, 游戏帧数);
  if (showMilliseconds) {
    // Before the first window ends there is no frame time to turn into milliseconds.
    s += measured_ && r > 0 ? fmt::format("\n{:.1f} ms", 1000.f / r) : std::string("\n-- ms");
  }
  if (showMinMax) s += fmt::format("\n最低: {:.1f}  最高: {:.1f}", minFPS_, maxFPS_);
  fpsText->text = s;
}

void FPSController::ResetMinMax() {
  minFPS_ = std::numeric_limits<float>::max();
  maxFPS_ = 0;
}

void FPSController::ToggleFPSDisplay(bool show) {
  showFPS = show;
  if (fpsText) fpsText->gameObject()->SetActive(show);
}
