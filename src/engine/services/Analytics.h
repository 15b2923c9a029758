// Outside analytics services and the crash reporter, as the game sees them.
// The recording implementations keep what they were given, for tests and the
// headless snapshot; real sinks plug in behind the same interfaces.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/RecentEntries.h"

namespace engine {

struct AnalyticsEvent {
  std::string service;  // which service received it
  std::string name;
  std::map<std::string, std::string> params;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(const std::string& name,
                        const std::map<std::string, std::string>& params = {}) = 0;
};

class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void RecordException(const std::string& what) = 0;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  explicit RecordingAnalytics(std::string service = "analytics") : service_(std::move(service)) {}
  void LogEvent(const std::string& name,
                const std::map<std::string, std::string>& params = {}) override {
    RecordRecent(events, eventsDropped, AnalyticsEvent{service_, name, params});
  }
  std::vector<AnalyticsEvent> events;  // the recent events, oldest first
  uint64_t eventsDropped = 0;          // older events no longer kept

 private:
  std::string service_;
};

class RecordingCrashReporter : public CrashReporter {
 public:
  void RecordException(const std::string& what) override { exceptions.push_back(what); }
  std::vector<std::string> exceptions;
};

}  // namespace engine
