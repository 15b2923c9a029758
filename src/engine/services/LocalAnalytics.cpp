/*
 * Turns each service call into an AnalyticsEvent tagged with a one-character service mark and
 * hands it to the EventSink the services share. The sink appends the event to the store when that
 * is allowed, and adds it to the journal either way. Readers walk the journal with a position of
 * their own, so several can follow it independently. The social service drops what it is sent
 * until the wait begun by Init has ended, and the dependency check passes its answer from a worker
 * thread back through the scheduler.
 */
#include "engine/services/LocalAnalytics.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/Scheduler.h"

namespace engine {

namespace {

double WallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Tries 6 significant digits first and adds one until the text parses back to v: 0.1 stops at
// once, while 1234567 needs a seventh digit because six give 1.23457e+06. Seventeen digits are
// enough for any finite double; a NaN never compares equal, so it runs through all the precisions
// and keeps the last text.
std::string NumberText(double v) {
  char buf[32];
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

void EventSink::Record(AnalyticsEvent e, bool keep) {
  // The store must come first, since the next line moves e away.
  if (keep && collectionAllowed && store.isOpen()) store.Append(clock ? clock() : WallClock(), e);
  journal.Add(std::move(e));
}

void EventJournal::Add(AnalyticsEvent e) {
  events_.push_back(std::move(e));
  // Counts every event ever added and is not reduced by eviction, which keeps readers' positions
  // valid.
  ++total_;
  while (events_.size() > kCapacity) events_.pop_front();
}

// `seen` is the caller's position in the running total. With total_ 10 and 4 events held, first is
// 6: a reader at 3 has missed 3 to 5, gets 6 to 9 and leaves at 10. f must not add to this
// journal, because an eviction during the walk would shift the indices under `first`.
void EventJournal::ForEachSince(uint64_t& seen,
                                const std::function<void(const AnalyticsEvent&)>& f) const {
  const uint64_t first = total_ - events_.size();  // the total index of events_[0]
  for (uint64_t i = std::max(seen, first); i < total_; ++i) f(events_[i - first]);
  seen = total_;
}

std::vector<std::string> EventJournal::NamesSince(uint64_t& seen) const {
  std::vector<std::string> names;
  // The marks of the services that have already reported the current name. One event sent to two
  // services lists once, but a repeat from the same service starts a new entry: x from analytics,
  // engine, then analytics gives x twice.
  std::string runServices;
  ForEachSince(seen, [&](const AnalyticsEvent& e) {
    if (e.service == kServiceAttribution || e.service == kServiceCrash || e.service == kServicePlay)
      return;
    if (!names.empty() && e.name == names.back() &&
        runServices.find(e.service) == std::string::npos) {
      runServices += e.service;
      return;
    }
    runServices = std::string(1, e.service);
    names.push_back(e.name);
  });
  return names;
}

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

// --- analytics service ---

void LocalAnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> done) {
  // What the local service depends on is the switch that allows collection.
  struct Check {
    std::atomic<bool> ready{false};
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::thread worker;
    // Destroying a joinable std::thread ends the program, so this covers a check dropped before
    // its answer was delivered.
    ~Check() {
      if (worker.joinable()) worker.join();
    }
  };
  auto check = std::make_shared<Check>();
  const bool allowed = sink_->collectionAllowed;
  // The worker gets a plain pointer: as a shared owner it could be the last one and have to join
  // itself. The join in ~Check keeps the object alive long enough.
  auto work = [c = check.get(), allowed] {
    c->status = allowed ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled;
    // Release pairs with the acquire load in the wait condition, so status is visible once ready
    // reads true.
    c->ready.store(true, std::memory_order_release);
  };
  try {
    check->worker = std::thread(work);
  } catch (const std::system_error&) {
    work();  // no thread to be had (a browser page): the answer still comes on a later frame
  }
  scheduler_.WaitUntil(
      weak_from_this(), [check] { return check->ready.load(std::memory_order_acquire); },
      [check, done = std::move(done)] {
        if (check->worker.joinable()) check->worker.join();
        if (done) done(check->status);
      });
}

void LocalAnalyticsService::LogEvent(const std::string& name, const EventParams& params) {
  // collecting_ starts false, so until collection is enabled these events reach only the journal.
  sink_->Record({kServiceAnalytics, name, params}, collecting_);
}

// --- engine analytics ---

void LocalEngineAnalytics::CustomEvent(const std::string& name) {
  sink_->Record({kServiceEngine, name, {}}, true);
}

void LocalEngineAnalytics::LevelComplete(int level) {
  sink_->Record({kServiceEngine, kLevelCompleteEvent, {{kParamLevel, std::to_string(level)}}},
                true);
}

void LocalEngineAnalytics::LevelFail(int level) {
  sink_->Record({kServiceEngine, kLevelFailEvent, {{kParamLevel, std::to_string(level)}}}, true);
}

// --- social analytics ---

void LocalSocialAnalytics::Init(std::function<void()> onInitComplete) {
  if (initStarted_) return;
  initStarted_ = true;
  scheduler_.Wait(weak_from_this(), kInitSeconds, true, [this, cb = std::move(onInitComplete)] {
    // Set before the callback, so events sent from inside it are already accepted.
    initialized_ = true;
    if (cb) cb();
  });
}

void LocalSocialAnalytics::Send(AnalyticsEvent e) {
  // An uninitialised service takes nothing.
  if (initialized_) sink_->Record(std::move(e), true);
}

void LocalSocialAnalytics::ActivateApp() {
  Send({kServiceSocial, kActivateAppEvent, {}});
}

void LocalSocialAnalytics::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                       const EventParams& params) {
  AnalyticsEvent e{kServiceSocial, name, params};
  // The float widens to double first, so 0.1f is written as 0.10000000149011612.
  if (valueToSum) e.params[kParamValueToSum] = NumberText(*valueToSum);
  Send(std::move(e));
}

void LocalSocialAnalytics::LogPurchase(double amount, const std::string& currency) {
  Send({kServiceSocial,
        kPurchaseEvent,
        {{kParamValue, NumberText(amount)}, {kParamCurrency, currency}}});
}

// --- attribution ---

void LocalAttribution::Start(const AttributionConfig& config) {
  config_ = config;
  started_ = true;
}

void LocalAttribution::TrackEvent(const std::string& eventToken) {
  sink_->Record({kServiceAttribution, eventToken, {}}, true);
}

void LocalAttribution::TrackAdRevenue(const AdRevenueRecord& record) {
  sink_->Record({kServiceAttribution,
                 "ad_revenue_record",
                 {{"source", record.source},
                  {kParamValue, NumberText(record.revenue)},
                  {kParamCurrency, record.currency},
                  {"network", record.network},
                  {"unit", record.unit},
                  {"placement", record.placement}}},
                true);
}

// --- crash reporter ---

void LocalCrashReporter::RecordException(const std::string& what) {
  sink_->Record({kServiceCrash, kExceptionEvent, {{"what", what}}}, true);
}

}  // namespace engine
