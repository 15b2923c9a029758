// A result panel's score display on the UI root: the attempt's level, score
// and the level's best score as zero-padded texts, a new best stored at once,
// and the "NEW!" badge landing like a stamp beside the best score. The root
// and the record come from the owner's links through Links(). GameUI is
// built on it, so its names are GameUI's.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace game {

struct PlayLinks;

class ResultScore {
 public:
  ResultScore() = default;
  ResultScore(const ResultScore&) = default;
  ResultScore& operator=(const ResultScore&) = default;
  virtual ~ResultScore() = default;

  // A result panel's score display: level, score and best score of the
  // attempt; a score above the level's best becomes the best, and the badge
  // shows 1.5 s later, with "stamp" 0.3 s after it.
  void ShowScoreWork(engine::Text* levelTx, engine::Text* scoreTx, engine::Text* bestScoreTx,
                     engine::GameObject* newRecordBadge);
  // A localization format with a number zero-padded to `digits`.
  static std::string PaddedText(const char* term, int value, int digits);
  static constexpr float kBadgeDelay = 1.5f;
  // The "NEW!" badge stands just right of the best score's last digit: half
  // its width (turned) and a small gap past the text's end, and never past
  // the panel's edge.
  static constexpr float kBadgeReach = 118.f, kBadgeMaxX = 345.f;
  // Half the width a one-line text takes in the interface's bold font, in its units.
  static float TextHalfWidth(const engine::Text& text);
  static constexpr float kStampDelay = 0.3f;

 protected:
  // The root and the record the display reads and writes.
  virtual const PlayLinks& Links() const = 0;
};

}  // namespace game
