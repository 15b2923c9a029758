// The store's in-app review flow: a request that answers with an error code
// (0 when a flow may be launched) and the launch of that flow, which answers
// once it has ended. Both answers come on the main thread in a later frame.
// The store alone decides whether a review dialog is ever shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scheduler;

// What a review request answers: errorCode 0 and the flow to launch, or an error.
struct ReviewFlowRequest {
  int errorCode = 0;
  std::string flow;
};

class StoreReviewService {
 public:
  virtual ~StoreReviewService() = default;
  virtual void RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewFlowRequest& request, std::function<void()> done) = 0;
};

// The desktop has no store: every request answers kNoStoreError and nothing launches.
class NoStoreReview : public StoreReviewService,
                      public std::enable_shared_from_this<NoStoreReview> {
 public:
  static constexpr int kNoStoreError = -1;

  explicit NoStoreReview(Scheduler& scheduler) : scheduler_(scheduler) {}
  void RequestReviewFlow(std::function<void(const ReviewFlowRequest&)> done) override;
  void LaunchReviewFlow(const ReviewFlowRequest& request, std::function<void()> done) override;

 private:
  Scheduler& scheduler_;
};

}  // namespace engine
