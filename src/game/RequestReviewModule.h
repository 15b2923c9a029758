// Starts the store's in-app review flow; held by the root
// (GameData::requestReviewModule) and asked by the win follow-up.
#pragma once

#include "engine/Object.h"

namespace game {

class RequestReviewModule : public engine::ComponentOf<RequestReviewModule> {
 public:
  // Starts the review flow and returns at once: a request to the store and,
  // unless it answers with an error, the launch of the flow it returned. The
  // store decides whether a dialog shows; the game records nothing.
  void RequestReview();

  // Review flows requested in this run.
  int requestCnt = 0;
};

}  // namespace game
