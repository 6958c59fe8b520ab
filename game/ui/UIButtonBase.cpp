/*
 * Turns pointer events into clicks and plays the shrink that goes with a press. Except in 精准按下, a
 * press starts ClickAnimation at once and Mode picks the moment at which FireClick runs; in 精准按下
 * the animation waits for a release with no move since the press. UIButton adds its own looks for
 * hover and disabled.
 */
#include "game/ui/UIButtonBase.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/UIPlatform.h"
#include "game/util/ComponentExtensions.h"

void UIButtonBase::Awake() {
  // Taken once, at rest: each press scales from this value, so overlapping presses do not shrink
  // the button further.
  originalScale = transform()->localScale;
  if (!ButtonImage) ButtonImage = GetComponent<engine::ui::Image>();
}

// A move after the press clears 按下, so OnPointerUp then finds no press to complete.
void UIButtonBase::OnPointerMove(engine::ui::PointerEventData&) { Status = UIButtonPointStatus::正常; }
void UIButtonBase::OnPointerEnter(engine::ui::PointerEventData&) { Hover(true); }
void UIButtonBase::OnPointerExit(engine::ui::PointerEventData&) { Hover(false); }

void UIButtonBase::OnPointerDown(engine::ui::PointerEventData&) {
  if (IsDisable) return;
  Status = UIButtonPointStatus::按下;
  if (Mode != UIButtonTriggerMode::精准按下) ClickAnimation();
}

void UIButtonBase::OnPointerUp(engine::ui::PointerEventData&) {
  if (Mode != UIButtonTriggerMode::精准按下 || Status != UIButtonPointStatus::按下) return;
  Status = UIButtonPointStatus::松开;
  ClickAnimation();
}

void UIButtonBase::FireClick() {
  Status = UIButtonPointStatus::正常;
  if (ClickFun) {
    // Run from a copy, since the action may call SetClickFun and replace the very function being
    // run.
    auto fun = ClickFun;
    fun();
  }
}

void UIButtonBase::ClickAnimation() {
  // Each press animates on its own and fires its own click, once.
  auto fired = std::make_shared<bool>(false);
  // These two modes click before the first animation step; 精准按下 gets here from OnPointerUp, the
  // other from OnPointerDown.
  if (Mode == UIButtonTriggerMode::精准按下 || Mode == UIButtonTriggerMode::动画开始) {
    FireClick();
    *fired = true;
  }
  engine::Ref<UIButtonBase> self(this);
  ComponentExtensions::Transition(
      self,
      [self, fired](float p) {
        if (!self) return;
        // With calm motion the press keeps its timing and leaves the size alone.
        if (self->ButtonImage && !UIPlatform::IsReducedMotion()) {
          // Progress 0.5 gives 0.9 of the original scale, 1 gives 0.8.
          const float k = 1 - 0.2f * std::clamp(p, 0.f, 1.f);
          self->ButtonImage->transform()->localScale = self->originalScale * k;
        }
        if (self->Mode == UIButtonTriggerMode::动画中间 && !*fired && p >= 0.5f) {
          *fired = true;
          self->FireClick();
        }
      },
      0.1f, true, 0.f,
      [self, fired] {
        // A click still waiting for the end is dropped when the button is gone.
        if (!self) return;
        // A middle that no frame landed on (slow frames) must not lose the click.
        const bool late = self->Mode == UIButtonTriggerMode::动画中间 && !*fired;
        if (self->Mode == UIButtonTriggerMode::动画结束 || late) {
          *fired = true;
          self->FireClick();
        }
      });
}

void UIButtonBase::Hover(bool) {}

void UIButtonBase::SetTextStr(const std::string& str) {
  if (ButtonText) ButtonText->text = str;
}

void UIButtonBase::SetTextColorA(float alpha) {
  if (ButtonText) ButtonText->color.a = alpha;
}

void UIButtonBase::Disable(bool isDisable) {
  IsDisable = isDisable;
  const float a = isDisable ? 0.235f : 1.f;
  if (ButtonImage) ButtonImage->color.a = a;
  SetTextColorA(a);
  SetTextStr(isDisable ? DisableStr : DefaultStr);
}

void UIButton::Hover(bool isHover) {
  // While disabled, the pointer changes neither the colours nor IsHover.
  if (IsDisable) return;
  IsHover = isHover;
  BoxImage.ToHover(isHover);
  BackImage.ToHover(isHover);
  LineImage.ToHover(isHover);
}

void UIButton::Disable(bool isDisable) {
  if (CanvasGroup) CanvasGroup->alpha = isDisable ? 0.2f : 1.f;
  // Set before the Hover call below, which returns at once while IsDisable is true.
  IsDisable = isDisable;
  if (isDisable) {
    BoxImage.ToDisable(true);
    BackImage.ToDisable(true);
    LineImage.ToDisable(true);
  } else {
    Hover(IsHover);
  }
  SetTextStr(isDisable ? DisableStr : DefaultStr);
}
