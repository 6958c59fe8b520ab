#pragma once
// The lobby from the keyboard. Tab and the arrow keys move a visible focus over the three mode
// cards (Tab, Down and Right to the next, Shift+Tab, Up and Left to the one before, round the
// end); Enter presses the focused card as a tap on it would, so a shortage popup or anything
// else covering it takes the key instead. Escape goes back one step: an open popup closed (as its
// close button closes it), else an open page to the lobby, else an open sound drawer shut; in the
// lobby itself it does nothing. Nothing has focus until the first of these keys, so a mouse player
// never sees the ring.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UI_Button;
class UIViewController;
class GameSetting;

class LobbyKeys : public engine::Component {
 public:
  // The mode cards in their order on the screen.
  std::vector<engine::Ref<UI_Button>> modeCards;
  // The focus ring: it goes onto the focused card as a child and moves and grows with it; it
  // stretches over its parent, so its own rectangle decides how far it reaches past the card.
  engine::Ref<engine::GameObject> focusRing;
  // The lobby's views; view 0 is the lobby itself.
  engine::Ref<::UIViewController> views;
  engine::Ref<GameSetting> soundDrawer;

  // The focused card's place in modeCards, −1 while nothing has focus.
  int Focus() const { return focus_; }

  void Update() override;

 private:
  bool InLobby() const;
  void MoveFocus(int step);
  void 返回();

  int focus_ = -1;
};
