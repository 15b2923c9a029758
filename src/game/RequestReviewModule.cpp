/*
 * Asks the store for a review request and, when the answer carries no error, launches the flow
 * with it. Exceptions are swallowed in both steps, so a failing store does not disturb the caller.
 */
#include "game/RequestReviewModule.h"

#include "engine/Application.h"

namespace game {

namespace {
engine::StoreReviewService* Store() {
  engine::Application* app = engine::Application::Current();
  return app ? &app->storeReview() : nullptr;
}
}  // namespace

void RequestReviewModule::RequestReview() {
  // Counted before the store is looked up, so calls that find no store or throw are included.
  ++requestCnt;
  try {
    engine::StoreReviewService* store = Store();
    if (!store) return;
    // The answer may arrive after this component is gone; the weak pointer lets the callback
    // notice that.
    store->RequestReviewFlow([alive = weak_from_this()](const engine::ReviewFlowRequest& request) {
      // An error ends the flow silently; the game goes on.
      if (alive.expired() || request.errorCode != 0) return;
      try {
        if (engine::StoreReviewService* s = Store()) s->LaunchReviewFlow(request, [] {});
      } catch (...) {
      }
    });
  } catch (...) {
  }
}

}  // namespace game
