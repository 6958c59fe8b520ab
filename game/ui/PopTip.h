#pragma once
// A popup made from one template: title, body, confirm and close buttons, an optional check box
// and optional extra buttons. The first press of any of its buttons closes it; presses after that
// (a second one in the same frame included) do nothing, so a callback never runs twice.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class PopTip : public engine::Component {
 public:
  PopTip();
  ~PopTip() override;
  // How many popups exist, in any scene (those closed or about to go included): none means no
  // popup can be on top, which the lobby's keys ask every frame of a resting screen.
  static int LiveCount();

  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> Info;
  engine::Ref<engine::ui::InputField> Input;
  engine::Ref<engine::ui::Button> Button_Success;
  engine::Ref<engine::ui::Button> Button_Close;
  engine::Ref<engine::GameObject> loadingView;
  std::function<void(bool)> SuccessFun;
  engine::Ref<engine::ui::Toggle> Toggle;
  engine::Ref<engine::Transform> Main;
  engine::Template OtherBtnTemplate;

  // Adds an extra button under Main: it runs `fun` (when set), then closes this popup.
  void CreateOtherBtn(const std::string& title, std::function<void()> fun);
  // Hides the close button: the player has to choose.
  void CloseNull();

  // Confirm: SuccessFun with the check box's state, then Close.
  void OnClick();
  // Destroys the popup without running anything.
  void Close();
  // A button of this popup was pressed (or it was closed): later presses are ignored.
  bool IsClosed() const { return closed_; }

  void Start() override;
  // A popup whose object is switched off (its parent hidden, say) closes itself, silently.
  void OnDisable() override;

 private:
  // The first caller wins; false for everyone after.
  bool Claim();
  bool closed_ = false;
};

// One extra button of a popup.
class Pop_OtherBtn : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> Button;
  engine::Ref<engine::ui::Text> Text;
  std::function<void()> ClickFun;

  void Set(const std::string& str, std::function<void()> fun);
  void Start() override;
};
