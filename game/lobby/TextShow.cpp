/*
 * Runs a canvas group's alpha with tweens: one fade in, whose completion starts an endless loop of
 * holds and fades. Both carry this component as their target, so a single KillTweens stops
 * whichever is running, and _breathing tells Update whether they were started.
 */
#include "game/lobby/TextShow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIPlatform.h"

void TextShow::Awake() {
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  if (!_canvasGroup)
    _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(gameObject()->AddComponent<engine::ui::CanvasGroup>());
}

void TextShow::Start() {
  if (UIPlatform::IsReducedMotion()) _canvasGroup->alpha = 1;
  else Begin();
}

void TextShow::Update() {
  // Goes on only when the switch and _breathing disagree: motion reduced while breathing, or
  // allowed while still.
  if (!_canvasGroup || UIPlatform::IsReducedMotion() == !_breathing) return;
  if (_breathing) {
    engine::KillTweens(this);
    _breathing = false;
    _canvasGroup->alpha = 1;
  } else {
    Begin();
  }
}

void TextShow::Begin() {
  _breathing = true;
  _canvasGroup->alpha = 0;
  // The first fade starts from nothing; the loop after it starts from full, so a restarted
  // cycle never drops back to the 0 the first fade began at.
  engine::Ref<TextShow> self(this);
  engine::TweenFade(_canvasGroup.get(), 1, fadeDuration)
      .SetEase(engine::Ease::InOutSine)
      .SetTarget(this)
      .OnComplete([self] {
        if (self) self->Breathe();
      });
}

// With the default durations a cycle takes 0.2 + 0.6 + 0.2 + 0.6 = 1.6 and ends at alpha 1, where
// the next one begins.
void TextShow::Breathe() {
  if (!_canvasGroup) return;
  engine::NewSequence()
      .AppendInterval(showHoldDuration)
      .Append(engine::TweenFade(_canvasGroup.get(), 0.2f, fadeDuration).SetEase(engine::Ease::InOutSine))
      .AppendInterval(hideHoldDuration)
      .Append(engine::TweenFade(_canvasGroup.get(), 1, fadeDuration).SetEase(engine::Ease::InOutSine))
      .SetLoops(-1)
      .SetTarget(this);
}

void TextShow::OnDestroy() { engine::KillTweens(this); }
