#include "engine/services/StoreReview.h"

#include "engine/Scheduler.h"

namespace engine {

void NoStoreReview::RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> done) {
  if (!done) return;
  scheduler_.Wait(weak_from_this(), 0, false, [done = std::move(done)] {
    done(ReviewFlowRequest{kNoStoreError, ""});
  });
}

void NoStoreReview::LaunchReviewFlow(const ReviewFlowRequest& /*request*/,
                                     std::function<void()> done) {
  // Nothing to show; the flow ends at once.
  if (done) scheduler_.Wait(weak_from_this(), 0, false, std::move(done));
}

}  // namespace engine
