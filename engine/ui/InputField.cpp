/*
 * Turns typed characters into a filtered single-line string and shows it in a label. Pointer and
 * selection callbacks start an edit, Update feeds it, and focused_ tells whether one is running.
 * Each text change goes through SetTextInternal, which filters, refreshes the label and only then
 * notifies.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
}  // namespace

void InputField::Start() { UpdateLabel(); }

// A minus is taken only as the first accepted character and a point only once: "-12-3" becomes
// "-123" as IntegerNumber, "1.2.3" becomes "1.23" as DecimalNumber. This reads text_, so the
// caller must append each accepted character before asking about the next.
bool InputField::Accepts(char32_t c, int position) const {
  if (c < 0x20 || c == 0x7f) return false;  // control characters never enter a single-line field
  switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::IntegerNumber: return IsDigit(c) || (c == U'-' && position == 0 && text_.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(c)) return true;
      if (c == U'-') return position == 0 && text_.empty();
      if (c == U'.') return text_.find('.') == std::string::npos;
      return false;
  }
  return false;
}

void InputField::SetTextInternal(const std::string& t, bool notify) {
  std::string filtered;
  int count = 0;
  // Decoded before text_ is cleared, because t may refer to text_ itself: text() hands out a
  // reference.
  const std::u32string chars = engine::ToUtf32(t);
  const std::string keep = text_;
  text_.clear();
  for (char32_t c : chars) {
    if (characterLimit > 0 && count >= characterLimit) break;
    if (!Accepts(c, count)) continue;
    engine::AppendUtf8(text_, c);
    ++count;
  }
  // Compared after filtering, so a rejected key raises no onValueChanged.
  const bool changed = text_ != keep;
  UpdateLabel();
  if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    if (contentType == ContentType::Password) label->text = std::string(engine::CharCount(text_), '*');
    else label->text = text_;
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // A running edit must return here: one press can lead to several calls, and a later one would
  // overwrite the text that Escape restores.
  if (focused_ || readOnly || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again causes no second onEndEdit.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button == PointerEventData::InputButton::Left && IsInteractable()) ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::Update() {
  if (!focused_) return;
  static const KeyCode backspace = KeyFromName("Backspace");
  static const KeyCode enter = KeyFromName("Return");
  static const KeyCode keypadEnter = KeyFromName("Keypad Enter");
  static const KeyCode escape = KeyFromName("Escape");
  if (Input::GetKeyDown(escape)) {
    // Escape gives the text back as it was when the edit began.
    SetText(original_);
    DeactivateEdit();
    return;
  }
  std::string next = text_;
  // Backspace goes before this frame's typed characters, so it removes the last old one.
  if (Input::GetKeyDown(backspace) && !next.empty()) {
    const int32_t n = engine::CharCount(next);
    next = engine::SubstrChars(next, 0, n - 1);
  }
  next += Input::inputString();
  if (next != text_) SetText(next);
  if (Input::GetKeyDown(enter) || Input::GetKeyDown(keypadEnter)) DeactivateEdit();
}

void InputField::DeactivateEdit() {
  // Focus ends first, so an OnDeselect caused by clearing the selection finds no edit to end.
  DeactivateInputField();
  EventSystem* es = EventSystem::CurrentOrNull();
  if (es && es->currentSelectedGameObject() == gameObject() && !es->IsSelecting()) es->SetSelectedGameObject(nullptr);
}

}  // namespace engine::ui
