// The outside analytics services and the crash reporter, as the game sees
// them: a general analytics service (A), the engine's own analytics (E), a
// social network's app events (S), install attribution (T) and a crash
// reporter. Our implementations (LocalAnalytics.h) keep everything on this
// machine, in one event store of the data folder.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using EventParams = std::map<std::string, std::string>;

// Parameter names that the services define for money.
inline constexpr const char* kParamCurrency = "currency";
inline constexpr const char* kParamValue = "value";
inline constexpr const char* kParamValueToSum = "valueToSum";
inline constexpr const char* kParamLevel = "level";

// The one-letter tags of the services, as the event store and the snapshot name them.
inline constexpr char kServiceAnalytics = 'A';
inline constexpr char kServiceEngine = 'E';
inline constexpr char kServiceSocial = 'S';
inline constexpr char kServiceAttribution = 'T';
inline constexpr char kServiceCrash = 'C';
// Not an outside service: the game's own play log (level starts, wins,
// losses, boosters) that the local store keeps for the designers' report.
inline constexpr char kServicePlay = 'P';

struct AnalyticsEvent {
  char service = kServiceAnalytics;
  std::string name;
  EventParams params;
};

// What the game has sent to any service, newest last. Bounded, so a long
// session keeps flat memory; `total` counts every event ever added, so a
// reader can ask for what came after the last one it saw.
class EventJournal {
 public:
  static constexpr size_t kCapacity = 2048;
  void Add(AnalyticsEvent e);
  const std::deque<AnalyticsEvent>& events() const { return events_; }
  uint64_t total() const { return total_; }
  // Calls f for each kept event added after the first `seen` ones, then sets
  // seen to the total.
  void ForEachSince(uint64_t& seen, const std::function<void(const AnalyticsEvent&)>& f) const;
  // The event names sent after the first `seen` events, one per send: the
  // services one send reaches in turn are listed once, and attribution tokens,
  // crash records and the play log are left out. Sets seen to the total.
  std::vector<std::string> NamesSince(uint64_t& seen) const;
  void Clear() { events_.clear(); }

 private:
  std::deque<AnalyticsEvent> events_;
  uint64_t total_ = 0;
};

// The general analytics service's answer to its dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Checks (and where it can, fixes) what the service needs, away from the
  // main thread; `done` runs on the main thread, in a later frame.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  // The default application instance; false when there is none.
  virtual bool GetDefaultInstance() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const EventParams& params = {}) = 0;
};

class EngineAnalyticsService {
 public:
  virtual ~EngineAnalyticsService() = default;
  virtual void CustomEvent(const std::string& name) = 0;
  virtual void LevelComplete(int level) = 0;
  virtual void LevelFail(int level) = 0;
};

class SocialAnalyticsService {
 public:
  virtual ~SocialAnalyticsService() = default;
  virtual bool IsInitialized() const = 0;
  // Starts initialising; onInitComplete runs on the main thread once it is done.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                           const EventParams& params = {}) = 0;
  // The service's standard revenue event.
  virtual void LogPurchase(double amount, const std::string& currency) = 0;
};

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void RecordException(const std::string& what) = 0;
};

// Standard event names of our local services.
inline constexpr const char* kLevelCompleteEvent = "level_complete";
inline constexpr const char* kLevelFailEvent = "level_fail";
inline constexpr const char* kLevelAchievedEvent = "level_achieved";
inline constexpr const char* kPurchaseEvent = "purchase";
inline constexpr const char* kActivateAppEvent = "activate_app";
inline constexpr const char* kExceptionEvent = "exception";

}  // namespace engine
