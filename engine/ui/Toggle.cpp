/*
 * Switches toggles on and off and keeps the members of a group consistent. Clicks and submits pass
 * through InternalToggle to Set, which stores the value, has the group switch the other members
 * off, fades the checkmark and then raises the event. Toggles join their group while enabled and
 * leave it when disabled or destroyed. The group calls back into its members' setters, so Set can
 * be entered again for another toggle; it returns at once when the value is unchanged.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* g) {
  if (group_.get() == g) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = Ref<ToggleGroup>(g);
  // An inactive toggle just remembers the group; OnEnable registers it later.
  if (g && IsActive()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  // Stored before the group is asked: HasToggleOn must already see this toggle's new value.
  // Otherwise the members that NotifyToggleOn switches off would find none on and turn themselves
  // back on.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->IsActiveAndEnabled() && IsActive()) {
    // In a group that must keep one toggle on, the last one on cannot be switched off.
    if (isOn_ || (!g->HasToggleOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  // Passes isOn_, not value: when the group refused the switch-off, listeners receive true.
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
  Graphic* g = graphic.get();
  if (!g) return;
  g->CrossFadeAlpha(isOn_ ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::InternalToggle() {
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

// ---------------------------------------------------------------------------------------------
// ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  // Drops references to destroyed toggles along the way.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // A copy, because listeners run by SetIsOn may register or unregister toggles during the loop.
  const auto list = toggles_;
  for (auto& r : list) {
    Toggle* t = r.get();
    if (!t || t == toggle) continue;
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::HasToggleOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->IsOn()) out.push_back(r.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (auto& r : toggles_)
    if (r && r->IsOn()) return r.get();
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool old = allowSwitchOff;
  // Lifted during the loop, or the last toggle on would turn itself back on in Set.
  allowSwitchOff = true;
  const auto list = toggles_;
  for (auto& r : list) {
    if (!r) continue;
    if (sendCallback) r->SetIsOn(false);
    else r->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (!allowSwitchOff && !HasToggleOn() && !toggles_.empty()) {
    // The list is in order of registration, so the earliest member is chosen.
    toggles_.front()->SetIsOn(true);
    NotifyToggleOn(toggles_.front().get());
  }
  const auto on = ActiveToggles();
  // Applies even with allowSwitchOff set, which permits none on but not several.
  if (on.size() > 1) {
    Toggle* first = GetFirstActiveToggle();
    for (Toggle* t : on)
      if (t != first) t->SetIsOn(false);
  }
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() {
  // Before the first Start the check is left to Start itself.
  if (HasStarted()) EnsureValidState();
}

}  // namespace engine::ui
