#pragma once
// Development keys over any scene: F10 switches the frame-rate display, F8 the touch overlay and
// F9 opens the toolkit scene. It does nothing in a release build (the configuration's build
// environment), and its overlays hide there as well.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "game/debug/FPSController.h"
#include "game/debug/TouchInfoDisplay.h"

class DevOverlays : public engine::Component {
 public:
  static constexpr const char* kTouchKey = "F8";
  static constexpr const char* kToolkitKey = "F9";
  static constexpr const char* kFrameRateKey = "F10";

  // Opens the toolkit scene; handed down by the scene setup.
  std::function<void()> openToolkit;

  void ToggleFrameRate();
  void ToggleTouches();
  FPSController* frameRate() const { return frameRate_.get(); }
  TouchInfoDisplay* touches() const { return touches_.get(); }

  void Update() override;

 private:
  engine::ui::Canvas* OverlayCanvas();
  engine::Ref<engine::ui::Canvas> canvas_;
  engine::Ref<FPSController> frameRate_;
  engine::Ref<TouchInfoDisplay> touches_;
};
