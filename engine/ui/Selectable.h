#pragma once
// Interactive widgets: the Selectable base with its state transitions, and Button.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// Colour tints per state; they multiply the target graphic's colour through its renderer tint.
struct ColorBlock {
  Color normalColor = Color::FromRGBA8(255, 255, 255, 255);
  Color highlightedColor = Color::FromRGBA8(245, 245, 245, 255);
  Color pressedColor = Color::FromRGBA8(200, 200, 200, 255);
  Color selectedColor = Color::FromRGBA8(245, 245, 245, 255);
  Color disabledColor = Color::FromRGBA8(200, 200, 200, 128);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  static ColorBlock defaultColorBlock() { return {}; }
};

struct SpriteState {
  std::shared_ptr<render::Sprite> highlightedSprite;
  std::shared_ptr<render::Sprite> pressedSprite;
  std::shared_ptr<render::Sprite> selectedSprite;
  std::shared_ptr<render::Sprite> disabledSprite;
};

// Only whether a press selects the widget matters here (there is no keyboard navigation).
struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
  Mode mode = Mode::Automatic;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Selectable() : UIBehaviour(kSelectable) {}

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Navigation navigation;
  // The graphic the transitions act on; the object's own graphic when left unset at creation.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  Image* image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

  void Select();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  // Re-applies the transition when the state or the target graphic changed (a canvas group above
  // may have changed); the UI system calls it every frame.
  void RefreshState();

 protected:
  bool IsPointerInside() const { return isPointerInside_; }
  bool IsPointerDown() const { return isPointerDown_; }
  bool HasSelection() const { return hasSelection_; }
  void EvaluateAndTransitionToSelectionState(bool instant = false);
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  bool interactable_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState lastState_ = SelectionState::Normal;
  bool stateApplied_ = false;
  const Graphic* appliedTo_ = nullptr;  // a target graphic set later still gets the current look
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UIEvent<> onClick;
  // Clicks as the left button or a finger goes down rather than when it comes up, once per press:
  // the release, wherever the pointer slid meanwhile, adds nothing. A click with no press before
  // it (a key standing in for a tap) still clicks.
  bool clickOnPress = false;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  // Clicks the button from code when it is active and interactable.
  void Press();

 private:
  // The pointers whose press has clicked already, each until its own click comes.
  std::vector<int> pressedPointers_;
};

}  // namespace engine::ui
