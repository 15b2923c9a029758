// A one-line text entry (the level editor's number fields). A press focuses
// it with its whole text selected, so what is typed first replaces it;
// typed text, backspace and return come through the event system. It shows
// its text (or the placeholder) through a Text it points at, in the
// selection colour while the text is selected.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace engine {

class InputField : public ComponentOf<InputField> {
 public:
  std::string text;
  std::string placeholder;
  Ref<Text> textComponent;
  enum class ContentType { Standard, IntegerNumber } contentType = ContentType::Standard;
  // Longest text in characters; 0 for no limit.
  int characterLimit = 0;
  bool interactable = true;
  Vec2 size{300, 80};  // the area that takes presses, without a RectTransform
  Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
  Color textColor = Color::Black();
  Color selectionColor{0.15f, 0.45f, 0.9f, 1};

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  bool isFocused() const { return focused_; }
  // The whole text is selected: the next typed text or backspace replaces it.
  bool isAllSelected() const { return allSelected_; }
  void ActivateInputField();
  // Ends the edit; onEndEdit runs when the field was focused.
  void DeactivateInputField();
  // Replaces the text (keeping the content rules) without running callbacks.
  void SetTextWithoutNotify(const std::string& t);
  // Typed text: characters the content type refuses are dropped.
  void Append(const std::string& utf8);
  void Backspace();

  void Update() override;

 private:
  // The characters of utf8 that may follow base.
  std::string Filter(const std::string& utf8, const std::string& base) const;
  bool focused_ = false;
  bool allSelected_ = false;
};

}  // namespace engine
