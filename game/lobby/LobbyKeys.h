#pragma once
// The lobby from the keyboard. A seal-red focus ring walks over every control of the view on
// show (the lobby itself or one of its pages, the sound drawer's switches while it is open) and,
// while a popup is open, over the popup's buttons:
//   Tab, Down, Right          the next control (round the end); Shift+Tab, Up, Left the one before
//   ← →                       on a picker: one option back or on
//   Enter, Space              press the control in focus, as a tap on it would (so whatever covers
//                             it takes the key instead); in a popup with nothing in focus, Enter
//                             is its confirm button
//   Escape                    back one step: an open popup closed (as its close button closes it),
//                             a key binding given up, an open page to the lobby, an open sound
//                             drawer shut; in the lobby itself nothing
// The ring shows only after one of these keys and hides on the next move of the pointer; the first
// key shows it on the view's first choice (the 道 card in the lobby) without moving it. Coming back
// from a page, the focus returns to the control that opened it. While the video stand-in is up, or
// while a lane waits for its key, the keys are theirs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

class UIViewController;
class GameSetting;
class LaneKeysSetting;

class LobbyKeys : public engine::Component {
 public:
  // Each view's controls in focus order, by view index (0 the lobby itself), and where the first
  // key puts the focus in each.
  std::vector<std::vector<engine::Ref<engine::GameObject>>> controls;
  std::vector<int> firstChoice;
  // The sound drawer's switches: in the lobby's order right after the drawer's button while it is open.
  std::vector<engine::Ref<engine::GameObject>> drawerControls;
  // The focus ring: it goes onto the focused control as a child and moves and grows with it; it
  // stretches over its parent, so its own rectangle decides how far it reaches past the control.
  engine::Ref<engine::GameObject> focusRing;
  // Makes the ring again, should a popup it stood on take it down with it.
  engine::Template focusRingTemplate;
  engine::Ref<::UIViewController> views;
  engine::Ref<GameSetting> soundDrawer;
  engine::Ref<LaneKeysSetting> laneKeys;

  // The controls the keys walk over now, in order: the popup's on top, else the view's.
  std::vector<engine::GameObject*> CurrentControls() const;
  // The focused control's place among them, −1 while nothing has focus there.
  int Focus() const;
  engine::GameObject* FocusedControl() const { return focus_.get(); }
  // The ring shows.
  bool IsFocusShown() const { return shown_; }

  void Update() override;

 private:
  int CurrentView() const;
  // The control the ring shows on when it comes to `list` (a view's remembered or first choice).
  engine::GameObject* StartOf(const std::vector<engine::GameObject*>& list) const;
  void MoveFocus(int step);
  void 按下();
  void StepBack();
  void PlaceRing();
  // Takes the ring off a control that may go (a popup's button) before it is pressed.
  void TakeRingBack();

  engine::Ref<engine::GameObject> focus_;
  bool shown_ = false;
  bool inPopup_ = false;
  std::vector<engine::Ref<engine::GameObject>> remembered_;  // each view's last focus
};
