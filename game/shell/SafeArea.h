#pragma once
// Keeps a rectangle stretched over its parent clear of the screen's unsafe top and bottom strips
// (notches, rounded corners). The insets count half: the screen's own bars already take some.
//
// The game's own scenes measure instead (inCanvasUnits): the insets, all four of them, are the
// screen's pixels in the canvas's units, and the rectangle may be held to a range of shapes,
// centred in what is safe, so a portrait layout never spreads over a landscape window. Such a
// rectangle follows the screen while it shows.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ScreenShape.h"
#include "game/util/Listen.h"

class SafeArea : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> rect;
  // Called after the adjustment.
  Listen StartEndFun;
  // The insets in the canvas's units, the sides included, instead of halved screen pixels.
  bool inCanvasUnits = false;
  // Width ÷ height the rectangle keeps to (0: no bound); with inCanvasUnits only.
  float minAspect = 0;
  float maxAspect = 0;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // Adjusts the rectangle to the screen as it now is.
  void Apply();
  // The same, when the screen, its safe area or the canvas's scale changed since (measured only).
  void ApplyIfChanged();

 private:
  // The scale of the canvas it is in (1 outside any).
  float CanvasScale();
  engine::Ref<engine::ui::Canvas> canvas_;
  ScreenShape appliedFor_;
  float appliedScale_ = 0;
  bool applied_ = false;
};
