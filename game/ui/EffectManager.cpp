/*
 * Gives buttons their hover and click feedback and passes clicks on to game code. Pointer events
 * and OnDisable lead to 悬停效果, which moves between the resting and the enlarged look, while 点击效果
 * plays the punch and the sound. Awake records the resting scale and Start the resting sprite and
 * colour, and the later effects return to these. In BtnEffectManager the feedback comes from the
 * pointer click and ClickFun from the engine button's onClick, two separate paths.
 */
#include "game/ui/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioFile.h"
#include "game/ui/UIPlatform.h"

void EffectManager::Awake() { originalScale = transform()->localScale; }

void EffectManager::Start() {
  if (!Image) Image = GetComponent<engine::ui::Image>();
  if (Image) {
    正常图片 = Image->sprite;
    正常颜色 = Image->color;
  }
}

void EffectManager::OnPointerEnter(engine::ui::PointerEventData&) { 悬停效果(true); }
void EffectManager::OnPointerExit(engine::ui::PointerEventData&) { 悬停效果(false); }
void EffectManager::OnDisable() { 悬停效果(false); }

void EffectManager::悬停效果(bool 进入悬停) {
  // Acts on changes only, so the OnDisable that follows a pointer exit does not start the
  // animation again.
  if (UIPlatform::手机模式 || 进入悬停 == 是否悬停) return;
  是否悬停 = 进入悬停;
  const engine::Vec3 to = 进入悬停 ? originalScale * 悬浮扩大倍率 : originalScale;
  // An object on its way out (its transform retired first) just takes its resting size.
  if (!transform()->IsAlive()) {
    transform()->localScale = to;
    return;
  }
  if (UIPlatform::IsReducedMotion()) {
    // Calm motion: the button keeps its size and shows the hover by its colour and sprite alone.
    engine::KillTweens(transform());
    transform()->localScale = originalScale;
  } else {
    engine::TweenScale(transform(), to, 动画时间).SetEase(engine::Ease::OutBack);
  }
  if (图片变化 && Image && 悬浮后图片) Image->sprite = 进入悬停 ? 悬浮后图片 : 正常图片;
  if (颜色变化 && Image) engine::TweenColor(Image.get(), 进入悬停 ? 悬浮后颜色 : 正常颜色, 动画时间);
}

void EffectManager::点击效果() {
  engine::KillTweens(transform());
  const bool calm = UIPlatform::IsReducedMotion();
  // A stopped tween can leave the scale halfway, so the punch starts from a fixed size. Otherwise
  // quick clicks would build on each other's leftovers.
  transform()->localScale = 是否悬停 && !calm ? originalScale * 悬浮扩大倍率 : originalScale;
  // With calm motion the click is heard, not seen.
  if (!calm) engine::PunchScale(transform(), {-0.1f, -0.1f, -0.1f}, 动画时间, 6, 0.4f);
  if (Audio) {
    // The copy keeps the callable alive if the sound action replaces or clears Audio while it
    // runs.
    auto fun = Audio;
    fun();
  } else {
    AudioUI::通用按钮点击音效();
  }
}

bool BtnEffectManager::按钮可用() const { return HasButton && HasButton->IsInteractable(); }

void BtnEffectManager::Awake() {
  EffectManager::Awake();
  HasButton = GetComponent<engine::ui::Button>();
  if (HasButton) {
    engine::Ref<BtnEffectManager> self(this);
    HasButton->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
}

void BtnEffectManager::Start() { EffectManager::Start(); }

void BtnEffectManager::OnPointerEnter(engine::ui::PointerEventData&) {
  if (按钮可用()) 悬停效果(true);
}
// Not guarded by 按钮可用, unlike entering: a button that stops being interactable under the pointer
// must still shrink back.
void BtnEffectManager::OnPointerExit(engine::ui::PointerEventData&) { 悬停效果(false); }

void BtnEffectManager::OnPointerClick(engine::ui::PointerEventData&) {
  if (按钮可用()) 点击效果();
}

void BtnEffectManager::OnClick() {
  if (ClickFun) {
    auto fun = ClickFun;
    fun();
  }
}

void UI_Button::SetTextStr(const std::string& str) {
  if (ButtonText) ButtonText->text = str;
}

void UI_Button::SetTextColorA(float alpha) {
  if (ButtonText) ButtonText->color.a = alpha;
}

void UI_Button::Disable(bool isDisable) {
  // Screens may dim a button as they build it, before its first frame found the image.
  if (!Image) Image = GetComponent<engine::ui::Image>();
  是否失效 = isDisable;
  const float a = isDisable ? 0.235f : 1.f;
  if (Image) Image->color.a = a;
  SetTextColorA(a);
  SetTextStr(isDisable ? 失效文字 : 默认文字);
}
