/*
 * Keeps a widget's look in step with its pointer, selection and interactable state, and turns
 * presses into button clicks. Event handlers set flags, then
 * EvaluateAndTransitionToSelectionState() reduces them to one state and hands it to
 * DoStateTransition() when something changed. RefreshState() takes the same path for changes that
 * come without an event. In Button, pointer, submit and code clicks all meet in Press(), which
 * checks activity and interactability just before invoking onClick.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  UISystem::Current().AddSelectable(this);
  EventSystem* es = EventSystem::CurrentOrNull();
  // OnDisable() cleared this flag without asking the event system, so it is read back from there.
  hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
  EvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable() {
  if (UISystem* s = UISystem::CurrentOrNull()) s->RemoveSelectable(this);
  isPointerInside_ = isPointerDown_ = hasSelection_ = false;
  // The look goes back to normal at once, so an object shown again does not start mid-press.
  DoStateTransition(SelectionState::Normal, true);
  // Forgetting the applied state keeps the next evaluation from being skipped as unchanged.
  stateApplied_ = false;
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    EventSystem* es = EventSystem::CurrentOrNull();
    // The selection is cleared only if this object holds it, so another widget's selection
    // survives.
    if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject()); }

// The order of the tests is the priority. After a press and release with the pointer still inside,
// a selected widget reports Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
  // Leaving before the bookkeeping matters: an inactive widget must not record a look that was not
  // applied.
  if (!IsActiveAndEnabled()) return;
  const SelectionState s = currentSelectionState();
  const bool newTarget = appliedTo_ != targetGraphic.get();
  // This makes the per-frame RefreshState() cheap and keeps it from restarting a fade that is
  // already under way.
  if (stateApplied_ && s == lastState_ && !instant && !newTarget) return;
  lastState_ = s;
  stateApplied_ = true;
  appliedTo_ = targetGraphic.get();
  // A graphic that has just become the target takes the look at once rather than fading into it.
  DoStateTransition(s, instant || newTarget);
}

void Selectable::RefreshState() { EvaluateAndTransitionToSelectionState(false); }

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!gameObject()->activeInHierarchy()) return;
  Color tint;
  std::shared_ptr<render::Sprite> sprite;
  switch (state) {
    // The sprite stays null here, so under SpriteSwap the normal state clears the override set by
    // an earlier state.
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      sprite = spriteState.highlightedSprite;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      sprite = spriteState.pressedSprite;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      sprite = spriteState.selectedSprite;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      sprite = spriteState.disabledSprite;
      break;
  }
  if (transition == Transition::ColorTint) {
    if (Graphic* g = targetGraphic.get()) {
      // The multiplier scales alpha as well: an alpha of 0.25 with a multiplier of 2 becomes 0.5.
      const Color c(tint.r * colors.colorMultiplier, tint.g * colors.colorMultiplier, tint.b * colors.colorMultiplier,
                    tint.a * colors.colorMultiplier);
      g->CrossFadeColor(c, instant ? 0.f : colors.fadeDuration, true, true);
    }
  } else if (transition == Transition::SpriteSwap) {
    if (Image* img = image()) img->overrideSprite = sprite;
  }
}

void Selectable::Select() {
  EventSystem* es = EventSystem::CurrentOrNull();
  // Skipped while the event system is already changing the selection, so a call from a select or
  // deselect handler does not nest another change.
  if (!es || es->IsSelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable() && navigation.mode != Navigation::Mode::None) {
    if (EventSystem* es = EventSystem::CurrentOrNull()) es->SetSelectedGameObject(gameObject(), &eventData);
  }
  // Set even when the widget is not interactable. Disabled outranks it, but if interaction returns
  // during the hold, the widget shows Pressed.
  isPointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransitionToSelectionState();
}

// ---------------------------------------------------------------------------------------------
// Button

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!clickOnPress || eventData.button != PointerEventData::InputButton::Left) return;
  // A press that never got its click leaves its id behind. It is dropped before the check below,
  // so a press on a disabled button cannot inherit it and lose its later click.
  std::erase(pressedPointers_, eventData.pointerId);
  // Press() makes the same test, but the id may be recorded only for a press that really clicks.
  if (!IsActive() || !IsInteractable()) return;
  // Recorded before Press(), so the entry is in place while the listeners run and no member is
  // touched after them.
  pressedPointers_.push_back(eventData.pointerId);
  Press();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (clickOnPress) {
    // Pointer 0 going down clicks and records 0; its click event then finds 0, removes it and
    // stops, which makes one click in total.
    const auto it = std::find(pressedPointers_.begin(), pressedPointers_.end(), eventData.pointerId);
    if (it != pressedPointers_.end()) {
      pressedPointers_.erase(it);
      return;
    }
  }
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine::ui
