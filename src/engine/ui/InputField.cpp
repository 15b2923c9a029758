/*
 * Holds the edited text of an input field and mirrors it into a Text component. Typed and assigned
 * text passes through Filter, which applies the content type and character limit. Activation
 * selects the whole text, so the next accepted input or Backspace replaces or clears it. Update
 * then draws the placeholder, or the text with its caret.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/Application.h"

namespace engine {

namespace {
// Number of UTF-8 characters (lead bytes).
size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

std::string InputField::Filter(const std::string& utf8, const std::string& base) const {
  std::string out;
  size_t count = CharCount(base);
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t len = c < 0x80           ? 1
                       : (c >> 5) == 0x6  ? 2
                       : (c >> 4) == 0xE  ? 3
                       : (c >> 3) == 0x1E ? 4
                                          : 1;
    const std::string ch = utf8.substr(i, len);
    i += len;
    if (c < 0x20 || c == 0x7f) continue;  // control characters never enter the text
    if (contentType == ContentType::IntegerNumber) {
      const bool digit = c >= '0' && c <= '9';
      // A minus is accepted only as the very first character: "-1a2" typed into an empty field
      // gives "-12", while "-" after "5" is dropped.
      const bool sign = c == '-' && base.empty() && out.empty();
      if (!digit && !sign) continue;
    }
    // The limit counts characters, not bytes, and includes base: with a limit of 5 and "abc"
    // present, typing "defg" adds "de".
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    out += ch;
    ++count;
  }
  return out;
}

void InputField::ActivateInputField() {
  if (!interactable || focused_) return;
  focused_ = true;
  allSelected_ = !text.empty();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callback, so a handler that deactivates the field again returns at once.
  focused_ = false;
  allSelected_ = false;
  if (onEndEdit) onEndEdit(text);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text = Filter(t, {});
  allSelected_ = false;
}

void InputField::Append(const std::string& utf8) {
  // Filtered against what stays: the selected text goes when something is typed.
  const std::string add = Filter(utf8, allSelected_ ? std::string() : text);
  // Input that is filtered out entirely leaves the selection and the text as they were.
  if (add.empty()) return;
  if (allSelected_) text.clear();
  allSelected_ = false;
  text += add;
  if (onValueChanged) onValueChanged(text);
}

void InputField::Backspace() {
  if (allSelected_) {
    allSelected_ = false;
    text.clear();
    if (onValueChanged) onValueChanged(text);
    return;
  }
  if (text.empty()) return;
  // Steps back over UTF-8 continuation bytes to remove a whole character: in "aé" (61 C3 A9) i
  // goes from 2 to 1, leaving "a".
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
  if (onValueChanged) onValueChanged(text);
}

void InputField::Update() {
  Text* t = textComponent.get();
  if (!t) return;
  if (!interactable && focused_) DeactivateInputField();
  t->richText = false;  // what the player types is shown as typed
  if (text.empty() && !focused_) {
    t->text = placeholder;
    t->color = placeholderColor;
    return;
  }
  t->color = allSelected_ ? selectionColor : textColor;
  Application* app = Application::Current();
  const double now = app ? app->time().realtimeSinceStartup() : 0.0;
  if (focused_ && app) app->KeepAwake();  // the caret blinks
  // The caret shows for the first 0.55 of each second: on at 12.30, off at 12.70. It is added to
  // the displayed string only, never to text.
  const bool caretOn = focused_ && !allSelected_ && std::fmod(now, 1.0) < 0.55;
  t->text = text + (caretOn ? "|" : "");
}

}  // namespace engine
