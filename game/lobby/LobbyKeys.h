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
  std::vector<std::vector<engine::Ref<engine::GameObject>>> 控件;
  std::vector<int> 默认焦点;
  // The sound drawer's switches: in the lobby's order right after the drawer's button while it is open.
  std::vector<engine::Ref<engine::GameObject>> 抽屉控件;
  // The focus ring: it goes onto the focused control as a child and moves and grows with it; it
  // stretches over its parent, so its own rectangle decides how far it reaches past the control.
  engine::Ref<engine::GameObject> 焦点框;
  // Makes the ring again, should a popup it stood on take it down with it.
  engine::Template 焦点框模板;
  engine::Ref<::UIViewController> 视图;
  engine::Ref<GameSetting> 声音抽屉;
  engine::Ref<LaneKeysSetting> 键位;

  // The controls the keys walk over now, in order: the popup's on top, else the view's.
  std::vector<engine::GameObject*> 当前控件() const;
  // The focused control's place among them, −1 while nothing has focus there.
  int 焦点() const;
  engine::GameObject* 焦点控件() const { return 焦点_.get(); }
  // The ring shows.
  bool 焦点可见() const { return 可见_; }

  void Update() override;

 private:
  int 当前视图() const;
  // The control the ring shows on when it comes to `list` (a view's remembered or first choice).
  engine::GameObject* 起点(const std::vector<engine::GameObject*>& list) const;
  void 移动焦点(int step);
  void 按下();
  void 返回();
  void 放置焦点框();
  // Takes the ring off a control that may go (a popup's button) before it is pressed.
  void 收回焦点框();

  engine::Ref<engine::GameObject> 焦点_;
  bool 可见_ = false;
  bool 在弹窗_ = false;
  std::vector<engine::Ref<engine::GameObject>> 记住_;  // each view's last focus
};
