/*
 * Stores analytics events in a SQLite table and reads them back. Open prepares the connection, the
 * table, one insert statement that Append reuses, and the session number written to each row;
 * until it succeeds, Append returns at once. Successful appends are counted, and the count
 * triggers the pruning of old rows. ReadAll works on a read-only connection of its own and shares
 * no state with an open store.
 */
#include "engine/storage/EventStore.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// How many appends go by between two prunes of the oldest rows.
constexpr int64_t kPruneInterval = 256;

// Gives 0 when the query fails or has no row, so a caller cannot tell that from a stored 0.
int64_t QueryInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t v = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

// A NULL column becomes the empty string. The text is copied because SQLite's pointer is valid
// only until the statement moves on.
std::string ColumnText(sqlite3_stmt* st, int col) {
  const auto* p = sqlite3_column_text(st, col);
  return p ? reinterpret_cast<const char*>(p) : "";
}

}  // namespace

EventStore::~EventStore() {
  Close();
}

bool EventStore::Open(const std::string& path, std::string* error) {
  Close();
  sqlite3* db = nullptr;
  // SQLite usually hands back a handle even when opening fails, so it is closed here too. The
  // reason arrives as a string copy, since closing would invalidate SQLite's own message.
  auto fail = [&](const std::string& why) {
    if (error) *error = "event store " + path + ": " + why;
    sqlite3_close_v2(db);
    return false;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return fail(db ? sqlite3_errmsg(db) : "cannot open");
  // Waits up to 200 ms for another connection's lock before giving up.
  sqlite3_busy_timeout(db, 200);
  // Events are worth less than the player's progress: no waiting on the disk.
  const char* setup =
      "PRAGMA journal_mode=WAL;PRAGMA synchronous=OFF;"
      "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL,"
      " service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, session INTEGER NOT NULL)";
  char* msg = nullptr;
  if (sqlite3_exec(db, setup, nullptr, nullptr, &msg) != SQLITE_OK) {
    std::string why = msg ? msg : "cannot set up";
    sqlite3_free(msg);
    return fail(why);
  }
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO events(time, service, name, params, session) "
                         "VALUES(?, ?, ?, ?, ?)",
                         -1, &insert_, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));
  db_ = db;
  // One past the highest stored session: 7 gives 8, an empty table gives 1. A session that stored
  // no event leaves its number to be used again.
  session_ = QueryInt(db_, "SELECT COALESCE(MAX(session), 0) FROM events") + 1;
  return true;
}

void EventStore::Close() {
  // The statement goes first, because a connection closed with one outstanding stays alive until
  // it is finalized. Clearing both pointers makes a repeated call do nothing.
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void EventStore::Append(double unixTime, const AnalyticsEvent& e) {
  if (!db_) return;
  nlohmann::json params = nlohmann::json::object();
  // Invalid UTF-8 in a parameter is replaced when dumped; the default handler would throw out of
  // Append.
  for (const auto& [k, v] : e.params) params[k] = v;
  const std::string paramText =
      params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const char service[2] = {e.service, 0};
  // The previous append left the statement stepped, and SQLite refuses new bindings until it is
  // reset.
  sqlite3_reset(insert_);
  sqlite3_bind_double(insert_, 1, unixTime);
  sqlite3_bind_text(insert_, 2, service, 1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 3, e.name.data(), static_cast<int>(e.name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 4, paramText.data(), static_cast<int>(paramText.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert_, 5, session_);
  if (sqlite3_step(insert_) != SQLITE_DONE) return;  // a full disk or a locked file: dropped
  if (++sincePrune_ >= kPruneInterval) Prune();
}

// Works by id, not by counting rows: with a highest id of 1000 and a limit of 300, ids up to 700
// go. Ids only grow, so the lowest are the oldest.
void EventStore::Prune() {
  sincePrune_ = 0;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?", -1,
                         &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, maxRows_);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
}

bool EventStore::ReadAll(const std::string& path, std::vector<Row>& rows, std::string* error) {
  rows.clear();
  sqlite3* db = nullptr;
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    sqlite3_close_v2(db);
    return false;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return fail(db ? sqlite3_errmsg(db) : "cannot open");
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT id, time, service, name, params, session FROM events ORDER BY id",
                         -1, &st, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row r;
    r.id = sqlite3_column_int64(st, 0);
    r.time = sqlite3_column_double(st, 1);
    const std::string svc = ColumnText(st, 2);
    r.service = svc.empty() ? '?' : svc[0];
    r.name = ColumnText(st, 3);
    r.params = ColumnText(st, 4);
    r.session = sqlite3_column_int64(st, 5);
    rows.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  // The loop also ends on an error, so only SQLITE_DONE means the whole table was read. On
  // failure, rows keeps what was read before it.
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db));
  sqlite3_close_v2(db);
  return true;
}

}  // namespace engine
