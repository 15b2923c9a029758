// Our own analytics services: the four services and the crash reporter of
// Analytics.h / Attribution.h, all writing to one event store in the data
// folder (nothing leaves the machine) and to the in-memory journal the
// headless snapshot reads. The social service reports itself initialised a
// short moment after Init; the general service's dependency check runs on a
// worker thread and answers on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/storage/EventStore.h"

namespace engine {

class Scheduler;

// Where every local service puts what it is given.
class EventSink {
 public:
  EventJournal journal;
  EventStore store;
  // Off: nothing is written to the store (the journal still lists what was sent).
  bool collectionAllowed = true;
  // Seconds since the epoch, for the store's rows (replaceable in tests).
  std::function<double()> clock;

  void Record(AnalyticsEvent e, bool keep);
};

class LocalAnalyticsService : public AnalyticsService,
                              public std::enable_shared_from_this<LocalAnalyticsService> {
 public:
  LocalAnalyticsService(std::shared_ptr<EventSink> sink, Scheduler& scheduler)
      : sink_(std::move(sink)), scheduler_(scheduler) {}
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  bool GetDefaultInstance() override { return true; }
  void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  void LogEvent(const std::string& name, const EventParams& params = {}) override;
  bool collecting() const { return collecting_; }

 private:
  std::shared_ptr<EventSink> sink_;
  Scheduler& scheduler_;
  bool collecting_ = false;
};

class LocalEngineAnalytics : public EngineAnalyticsService {
 public:
  explicit LocalEngineAnalytics(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}
  void CustomEvent(const std::string& name) override;
  void LevelComplete(int level) override;
  void LevelFail(int level) override;

 private:
  std::shared_ptr<EventSink> sink_;
};

class LocalSocialAnalytics : public SocialAnalyticsService,
                             public std::enable_shared_from_this<LocalSocialAnalytics> {
 public:
  // How long Init takes, in real seconds.
  static constexpr float kInitSeconds = 0.25f;
  LocalSocialAnalytics(std::shared_ptr<EventSink> sink, Scheduler& scheduler)
      : sink_(std::move(sink)), scheduler_(scheduler) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const EventParams& params = {}) override;
  void LogPurchase(double amount, const std::string& currency) override;

 private:
  void Send(AnalyticsEvent e);
  std::shared_ptr<EventSink> sink_;
  Scheduler& scheduler_;
  bool initialized_ = false;
  bool initStarted_ = false;
};

class LocalAttribution : public AttributionService {
 public:
  explicit LocalAttribution(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}
  void Start(const AttributionConfig& config) override;
  void TrackEvent(const std::string& eventToken) override;
  void TrackAdRevenue(const AdRevenueRecord& record) override;
  bool started() const { return started_; }
  const AttributionConfig& config() const { return config_; }

 private:
  std::shared_ptr<EventSink> sink_;
  AttributionConfig config_;
  bool started_ = false;
};

class LocalCrashReporter : public CrashReporter {
 public:
  explicit LocalCrashReporter(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}
  void RecordException(const std::string& what) override;

 private:
  std::shared_ptr<EventSink> sink_;
};

// A number as the store keeps it: shortest text that reads back the same.
std::string NumberText(double v);

}  // namespace engine
