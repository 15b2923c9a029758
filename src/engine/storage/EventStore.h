// The analytics event store: one SQLite database in the data folder, a row
// per event (when, which service, name, parameters as JSON, session). Our
// local analytics services write here so that nothing leaves the machine;
// stackmatch-tool reads it back for its report. Writing never fails towards
// the caller, and the table is kept under a fixed number of rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class EventStore {
 public:
  static constexpr const char* kFileName = "analytics.sqlite";
  // Past this many rows the oldest are dropped.
  static constexpr int64_t kDefaultMaxRows = 200000;

  EventStore() = default;
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Opens or creates the store and starts a new session in it. False (with
  // the reason) when it cannot; the store then stays closed and drops writes.
  bool Open(const std::string& path, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  int64_t session() const { return session_; }
  void SetMaxRows(int64_t rows) { maxRows_ = rows < 1 ? 1 : rows; }

  // Appends one event; a failure is dropped.
  void Append(double unixTime, const AnalyticsEvent& e);

  struct Row {
    int64_t id = 0;
    double time = 0;
    char service = 0;
    std::string name;
    std::string params;  // JSON object text
    int64_t session = 0;
  };
  // Every row of the store at path, oldest first, without changing the file.
  static bool ReadAll(const std::string& path, std::vector<Row>& rows, std::string* error);

 private:
  void Prune();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  int64_t session_ = 0;
  int64_t maxRows_ = kDefaultMaxRows;
  int64_t sincePrune_ = 0;
};

}  // namespace engine
