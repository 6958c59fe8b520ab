/*
 * Counts fixed steps to a single start, then runs the splash as a chain of tween sequences. Each
 * completion callback begins the next step, and logoIndex carries the place in the list from one
 * to the next until the main scene loads.
 */
#include "game/shell/StartScene.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/shell/Global.h"

void StartScene::FixedUpdate() {
  frameCount += 1;
  if (frameCount > 60 && !hasStarted) {
    hasStarted = true;
    场景启动();
  }
}

void LoginScene::Awake() {
  if (CanvasGroup) CanvasGroup->alpha = 0;
}

void LoginScene::场景启动() {
  engine::Ref<LoginScene> self(this);
  engine::NewSequence()
      .SetTarget(this)
      .Append(engine::TweenFade(CanvasGroup.get(), 1, 1))
      .AppendInterval(0.5f)
      .Append(engine::TweenFade(CanvasGroup.get(), 0, 1))
      .OnComplete([self] {
        if (self) self->提示动画结束();
      });
}

void LoginScene::提示动画结束() {
  if (Logos.empty()) {
    Global::加载主场景();
    return;
  }
  // The walk goes by index from the first logo, whatever the image was set up with.
  ShowLogoAt(0);
  展示Logo();
}

// `index` must lie within Logos: the callers rule out an empty list and the end before calling.
void LoginScene::ShowLogoAt(int32_t index) {
  logoIndex = index;
  if (!LogoGroup) return;
  if (auto* image = LogoGroup->GetComponent<engine::ui::Image>())
    image->sprite = Logos[static_cast<std::size_t>(index)];
}

void LoginScene::展示Logo() {
  engine::Ref<LoginScene> self(this);
  engine::NewSequence()
      .SetTarget(this)
      .AppendInterval(0.25f)
      .Append(engine::TweenFade(LogoGroup.get(), 1, 1))
      .AppendInterval(0.5f)
      .Append(engine::TweenFade(LogoGroup.get(), 0, 1))
      .OnComplete([self] {
        if (self) self->展示Logo结束();
      });
}

void LoginScene::展示Logo结束() {
  // With three logos, indexes 0 and 1 move on to the next one and index 2 loads the main scene.
  if (logoIndex + 1 >= static_cast<int32_t>(Logos.size())) {
    Global::加载主场景();
    return;
  }
  ShowLogoAt(logoIndex + 1);
  展示Logo();
}
