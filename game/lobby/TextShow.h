#pragma once
// A text that pulses: it fades in from nothing once, then breathes between alpha 1 and 0.2 for as
// long as it exists, never vanishing again. Its object carries the canvas group it fades.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

class TextShow : public engine::Component {
 public:
  float fadeDuration = 0.6f;
  float showHoldDuration = 0.2f;
  float hideHoldDuration = 0.2f;

  void Awake() override;
  void Start() override;
  // Follows the calm-motion switch: while it is on the text stays at full strength.
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin();
  void Breathe();
  bool _breathing = false;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
};
