/*
 * Holds the open question's answers in answers_, where position i belongs to button i, and runs
 * the chosen answer's action once the panel is closed.
 */
#include "game/editor/EditPrompt.h"

#include <utility>

namespace game {

void EditPrompt::Ask(const std::string& message, std::vector<Answer> answers) {
  // Only the first three answers are kept, so given four, Dismiss would take the third.
  if (answers.size() > kMaxAnswers) answers.resize(kMaxAnswers);
  answers_ = std::move(answers);
  if (messageTx) messageTx->text = message;
  for (int i = 0; i < kMaxAnswers; ++i) {
    const bool shown = i < static_cast<int>(answers_.size());
    if (answerBtnArr[i]) answerBtnArr[i]->SetActive(shown);
    if (shown && answerTxArr[i]) answerTxArr[i]->text = answers_[i].label;
  }
  if (content) content->SetActive(true);
}

void EditPrompt::EditPromptBtnClick(int index) {
  if (!IsOpen() || index < 0 || index >= static_cast<int>(answers_.size())) return;
  // The panel closes first: an answer may open the next question.
  std::function<void()> act = std::move(answers_[index].act);
  // The action was moved into a local first, so clearing the list does not destroy the function
  // about to run.
  answers_.clear();
  if (content) content->SetActive(false);
  if (act) act();
}

void EditPrompt::Dismiss() {
  // With Save, Discard and Cancel open, size 3 gives index 2, Cancel.
  if (IsOpen()) EditPromptBtnClick(static_cast<int>(answers_.size()) - 1);
}

bool EditPrompt::IsOpen() const {
  return content && content->activeSelf() && !answers_.empty();
}

std::string EditPrompt::ShownText() const {
  return IsOpen() && messageTx ? messageTx->text : std::string();
}

std::vector<std::string> EditPrompt::AnswerLabels() const {
  std::vector<std::string> out;
  if (!IsOpen()) return out;
  for (const Answer& a : answers_) out.push_back(a.label);
  return out;
}

}  // namespace game
