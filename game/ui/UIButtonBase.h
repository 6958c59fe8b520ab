/*
 * Declares a button driven by pointer events, with Hover and Disable as the points a subclass
 * overrides to change its look. The base fades its image and text when disabled and does nothing
 * on hover; UIButton recolours three images through ButtonStatusColor and fades a canvas group
 * instead. Mode and ClickFun are read again as a press plays out, so a change in the middle of one
 * already counts.
 */
#pragma once
// Press buttons: the button's image shrinks to 80 % and back on a press, and the click fires at
// the start, the middle or the end of that animation, or on a release without movement.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonEnums.h"

class UIButtonBase : public engine::Component,
                     public engine::ui::IPointerMoveHandler,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler {
 public:
  // Overwritten in Awake with the object's scale at that time.
  engine::Vec3 originalScale{1, 1, 1};
  engine::Ref<engine::ui::Image> ButtonImage;
  engine::Ref<engine::ui::Text> ButtonText;
  bool IsHover = false;
  bool IsDisable = false;
  // Disable writes this or DisableStr over the label, so a text given to SetTextStr lasts until
  // the next Disable call.
  std::string DefaultStr;
  std::string DisableStr;
  // OnPointerUp needs 按下 here to click in 精准按下 mode.
  UIButtonPointStatus Status = UIButtonPointStatus::正常;
  UIButtonTriggerMode Mode = UIButtonTriggerMode::动画中间;
  std::function<void()> ClickFun;

  void Awake() override;
  void OnPointerMove(engine::ui::PointerEventData& eventData) override;
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  virtual void Hover(bool isHover);
  virtual void Disable(bool isDisable);
  // Flips the state through the virtual overload, so a subclass's own version runs.
  void Disable() { Disable(!IsDisable); }

  void SetClickFun(std::function<void()> fun) { ClickFun = std::move(fun); }
  void SetTextStr(const std::string& str);
  void SetTextColorA(float alpha);

 private:
  void ClickAnimation();
  void FireClick();
};

// The colours of one image for the default, hover and disabled looks.
struct ButtonStatusColor {
  engine::Ref<engine::ui::Image> Image;
  engine::Color Default{1, 1, 1, 1};
  engine::Color Hover{1, 1, 1, 1};
  engine::Color Disable{1, 1, 1, 1};
  // ToHover(false) and ToDisable(false) both give Default; the last call wins.
  void ToHover(bool isHover) {
    if (Image) Image->color = isHover ? Hover : Default;
  }
  void ToDisable(bool isDisable) {
    if (Image) Image->color = isDisable ? Disable : Default;
  }
};

class UIButton : public UIButtonBase {
 public:
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;
  ButtonStatusColor BoxImage, BackImage, LineImage;

  void Hover(bool isHover) override;
  // Hides the base's toggling Disable(), which has to be called through a UIButtonBase reference
  // or pointer.
  void Disable(bool isDisable) override;
};
