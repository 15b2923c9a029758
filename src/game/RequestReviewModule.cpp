#include "game/RequestReviewModule.h"

#include "engine/Log.h"

namespace game {

void RequestReviewModule::RequestReview() {
  ++requestCnt;
  engine::Log::Debug("review flow requested");
}

}  // namespace game
