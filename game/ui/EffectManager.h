#pragma once
// Effect buttons: the pointer grows a button while it hovers (overshooting ease, optional sprite
// and colour change; never on a phone, which has no hover), a click punches it and plays the UI
// click sound, and the engine button's click runs ClickFun.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonEnums.h"

class EffectManager : public engine::Component,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerExitHandler {
 public:
  engine::Vec3 originalScale{1, 1, 1};
  engine::Ref<engine::ui::Image> Image;
  std::shared_ptr<engine::render::Sprite> 正常图片;
  engine::Color 正常颜色{1, 1, 1, 1};
  bool 颜色变化 = false;
  engine::Color 悬浮后颜色{1, 1, 1, 1};
  bool 图片变化 = false;
  std::shared_ptr<engine::render::Sprite> 悬浮后图片;
  float 悬浮扩大倍率 = 1.2f;
  bool 是否悬停 = false;
  bool 是否失效 = false;
  float 动画时间 = 0.2f;
  // Replaces the default click sound.
  std::function<void()> Audio;

  void Awake() override;
  void Start() override;
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnDisable() override;

  // The punch of a click, around the hovered or the resting size, and its sound.
  virtual void 点击效果();
  virtual void 悬停效果(bool 进入悬停);
};

class BtnEffectManager : public EffectManager, public engine::ui::IPointerClickHandler {
 public:
  engine::Ref<engine::ui::Button> HasButton;
  std::function<void()> ClickFun;

  bool 按钮可用() const;
  void SetClickFun(std::function<void()> fun) { ClickFun = std::move(fun); }

  void Awake() override;
  void Start() override;
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  // The engine button's click: runs ClickFun. Subclasses extend it.
  virtual void OnClick();
};

class UI_Button : public BtnEffectManager {
 public:
  engine::Ref<engine::ui::Text> ButtonText;
  std::string 默认文字;
  std::string 失效文字;
  UIButtonPointStatus Status = UIButtonPointStatus::正常;
  UIButtonTriggerMode Mode = UIButtonTriggerMode::动画中间;

  void SetTextStr(const std::string& str);
  void SetTextColorA(float alpha);
  // The disabled look: image and caption at alpha 0.235 and the disabled caption. Clicks still
  // reach ClickFun while the engine button is interactable.
  virtual void Disable(bool isDisable);
  void Disable() { Disable(!是否失效); }
};
