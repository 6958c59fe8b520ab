#pragma once
// A single-line text entry: a click focuses it (it becomes the selected object), typed characters
// from Input::inputString() are appended, Backspace deletes, Enter ends the edit, Escape ends it
// and restores the text from before, and pressing elsewhere ends it too.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: no limit; counted in characters (code points)
  bool readOnly = false;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t) { SetTextInternal(t, true); }
  void SetTextWithoutNotify(const std::string& t) { SetTextInternal(t, false); }
  bool IsFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 private:
  void SetTextInternal(const std::string& t, bool notify);
  bool Accepts(char32_t c, int position) const;
  void UpdateLabel();
  void DeactivateEdit();  // ends the edit and gives up the selection
  std::string text_;
  std::string original_;
  bool focused_ = false;
};

}  // namespace engine::ui
