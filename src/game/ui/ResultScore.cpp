// A result panel's score texts, the stored best and the stamped badge.
#include "game/ui/ResultScore.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Localization.h"
#include "engine/Tween.h"
#include "game/AudioSourcePlayer.h"
#include "game/GameData.h"
#include "game/Helper.h"
#include "game/play/PlayLinks.h"

namespace game {

// The width is a minimum: 7 with two digits gives "07", while 123 stays "123".
std::string ResultScore::PaddedText(const char* term, int value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", digits, value);
  return engine::Localization::Format(term, buf);
}

void ResultScore::ShowScoreWork(engine::Text* levelTx, engine::Text* scoreTx,
                                engine::Text* bestScoreTx, engine::GameObject* newRecordBadge) {
  // Everything is hidden before the root is looked up, so a panel shown again carries nothing over
  // from the last attempt, even when the function returns early.
  for (engine::Text* t : {levelTx, scoreTx, bestScoreTx})
    if (t) t->gameObject().SetActive(false);
  if (newRecordBadge) newRecordBadge->SetActive(false);
  const PlayLinks& links = Links();
  GameData* gd = links.root.get();
  if (!gd) return;
  const int lv = gd->currentLv, score = gd->currentScore;
  auto show = [](engine::Text* t, const std::string& text) {
    if (!t) return;
    t->text = text;
    t->gameObject().SetActive(true);
  };
  show(levelTx, PaddedText("Level", lv, 2));
  show(scoreTx, PaddedText("Score", score, 5));
  GameSaveData* save = links.Save();
  int best = 0;
  if (save)
    if (auto it = save->bestScoreDic.find(lv); it != save->bestScoreDic.end()) best = it->second;
  show(bestScoreTx, PaddedText("Best Score", best, 5));
  // Only a strictly higher score is a record. An equal score returns here, and so does a first
  // score of 0, since a missing entry reads as 0; neither is stored.
  if (!save || best >= score) return;
  save->bestScoreDic[lv] = score;
  if (bestScoreTx) bestScoreTx->text = PaddedText("Best Score", score, 5);
  // Must follow the new text, since its width sets the place. A half width of 70 puts the badge at
  // 70 + 118 = 188; above 227 the cap of 345 holds.
  if (newRecordBadge && bestScoreTx)
    newRecordBadge->localPosition.x =
        std::min(TextHalfWidth(*bestScoreTx) + kBadgeReach, kBadgeMaxX);
  engine::Ref<engine::GameObject> badge =
      newRecordBadge ? newRecordBadge->ref() : engine::Ref<engine::GameObject>{};
  // The delayed call holds a ref, not the raw pointer, and looks the badge up again, since the
  // panel may be gone by then.
  Helper::DW(
      kBadgeDelay,
      [badge] {
        engine::GameObject* b = badge.get();
        if (!b) return;
        b->SetActive(true);
        // The badge lands like a stamp.
        b->localScale = {1.8f, 1.8f, 1};
        engine::DOScale(b, engine::Vec3{1, 1, 1}, 0.25f)->SetEase(engine::Ease::OutBack);
        // Counted from the badge's appearance, so the sound comes 1.8 s after the panel's call,
        // just after the 0.25 s landing has ended.
        Helper::DW(
            kStampDelay, [] { AudioSourcePlayer::Play("stamp"); }, "ShowScoreWork");
      },
      "ShowScoreWork2");
}

float ResultScore::TextHalfWidth(const engine::Text& text) {
  // Bold DejaVu Sans: digits 0.70 of the font size, a space 0.35, letters
  // about 0.62 on average (each UTF-8 sequence counted once).
  float em = 0;
  for (const unsigned char c : text.text) {
    // UTF-8 continuation bytes have the form 10xxxxxx. Skipping them makes a two-byte letter such
    // as "é" count 0.62 once, not twice.
    if ((c & 0xC0) == 0x80) continue;
    em += c >= '0' && c <= '9' ? 0.70f : c == ' ' ? 0.35f : 0.62f;
  }
  // Five digits at font size 40 give 5 * 0.70 * 40 / 2 = 70.
  const float half = em * static_cast<float>(text.fontSize) / 2;
  // A text that shrinks to fit stays within its box.
  return text.shrinkToFit ? std::min(half, text.size.x / 2) : half;
}

}  // namespace game
