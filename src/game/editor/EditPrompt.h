// The level editor's question panel: a message and up to three answers
// (Save / Discard / Cancel before unsaved work is left, Remove / Cancel
// before a level goes, Save anyway / Cancel before a save that breaks a rule
// of the set). It stands over everything and takes every press while it is
// open; Esc is its last answer.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

class EditPrompt : public engine::ComponentOf<EditPrompt> {
 public:
  struct Answer {
    std::string label;  // shown as it is (already in the interface language)
    std::function<void()> act;
  };
  static constexpr int kMaxAnswers = 3;

  engine::GameObject* content = nullptr;  // the panel, shown while a question is open
  engine::Text* messageTx = nullptr;
  std::array<engine::GameObject*, kMaxAnswers> answerBtnArr{};
  std::array<engine::Text*, kMaxAnswers> answerTxArr{};

  // Opens the question; a question already open is replaced (its answers lost).
  void Ask(const std::string& message, std::vector<Answer> answers);
  // The answer at that index (the button bound to EditPromptBtnClick with it).
  void EditPromptBtnClick(int index);
  // Esc: the last answer (Cancel), which closes the question.
  void Dismiss();
  bool IsOpen() const;
  // The open question's text, or empty.
  std::string ShownText() const;
  // The labels of the open question's answers.
  std::vector<std::string> AnswerLabels() const;

 private:
  std::vector<Answer> answers_;
};

}  // namespace game
