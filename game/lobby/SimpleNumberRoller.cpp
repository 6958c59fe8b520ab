/*
 * Rolls currentValue with a tween registered under this component, so that a later roll or the
 * component's end can stop it.
 */
#include "game/lobby/SimpleNumberRoller.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void SimpleNumberRoller::Awake() {
  if (!targetText) targetText = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
}

void SimpleNumberRoller::RollTo(float targetValue, std::function<std::string(float)> fun) {
  // Two rolls at once would both write currentValue and the text.
  engine::KillTweens(this);
  engine::Tweens::Current()
      .To([this] { return currentValue; },
          [this, fun = std::move(fun)](float v) {
            currentValue = v;
            if (targetText && fun) targetText->text = fun(v);
          },
          targetValue, animationDuration, this)
      .SetEase(engine::Ease::OutQuad);
}

void SimpleNumberRoller::Set(const std::string& str) {
  if (targetText) targetText->text = str;
}

// The tween's callbacks hold a plain this, so the tween must not outlive the component.
void SimpleNumberRoller::OnDestroy() { engine::KillTweens(this); }
