#include "engine/storage/PrefStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include "engine/web/WebPage.h"
#endif

namespace engine {

// A prepared statement that finalizes itself.
struct PrefStore::Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    // With no database, or SQL that does not compile, s stays null, and callers test that through
    // operator bool before binding anything.
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  // Finalizing a null statement is a no-op, so a failed prepare needs no special case.
  ~Stmt() { sqlite3_finalize(s); }
  // A copy would finalize the same statement twice.
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  explicit operator bool() const { return s != nullptr; }
};

PrefStore::PrefStore() {
  OpenMemory();
}

PrefStore::~PrefStore() {
  Close();
}

void PrefStore::Close() {
  if (db_) {
    // Must run before the handle goes: SQLite rolls back a transaction still open when its
    // connection closes.
    if (inTransaction_) Exec("COMMIT");
    inTransaction_ = false;
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  path_.clear();
  readOnly_ = false;
}

void PrefStore::OpenMemory() {
  Close();
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it must still be closed. With db_
    // left null, setters record a failed write and getters return their fallback.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return;
  }
  Exec(
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
      "value)");
}

namespace {

bool IsCorruption(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The first row of a one-column query as text ("" when there is none).
std::string QueryText(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* st = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  std::string out;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(st);
    if (*rc == SQLITE_ROW) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      // Copied now, because the column's memory belongs to the statement and is gone once it is
      // finalized. A row and an empty result both count as SQLITE_OK; another step code is passed
      // on to the caller.
      out = p ? p : "";
      *rc = SQLITE_OK;
    } else if (*rc == SQLITE_DONE) {
      *rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace

bool PrefStore::OpenWith(const std::string& path, int flags, std::string* error, bool* corrupt) {
  Close();
  if (corrupt) *corrupt = false;
  sqlite3* db = nullptr;
  // Shared exit for failures: it closes the local handle and leaves a working in-memory store. The
  // reason arrives as a std::string, so SQLite's message is already copied when the handle that
  // owns it closes.
  auto fail = [&](const std::string& why, int code = SQLITE_ERROR) {
    if (error) *error = "preference store " + path + ": " + why;
    if (corrupt) *corrupt = IsCorruption(code);
    sqlite3_close_v2(db);
    OpenMemory();
    return false;
  };
  if (int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr); rc != SQLITE_OK)
    return fail(db ? sqlite3_errmsg(db) : "cannot open", rc);
  sqlite3_extended_result_codes(db, 1);
  // Waits up to two seconds for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db, 2000);
  const bool ro = (flags & SQLITE_OPEN_READONLY) != 0;
  if (!ro) {
    // A damaged file shows here, before anything is written into it.
    int rc = SQLITE_OK;
    const std::string check = QueryText(db, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db), rc);
    if (check != "ok") return fail("damaged: " + check, SQLITE_CORRUPT);
    // WAL keeps readers (the designer tool) working while the game writes;
    // NORMAL keeps every commit through a crash of the process (the save
    // file, flushed to disk, holds the progress) without a flush per commit.
    const char* setup =
        "PRAGMA journal_mode=WAL;PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value)";
    char* msg = nullptr;
    if (rc = sqlite3_exec(db, setup, nullptr, nullptr, &msg); rc != SQLITE_OK) {
      // Copied before sqlite3_free releases the message.
      const std::string why = msg ? msg : "cannot set up";
      sqlite3_free(msg);
      return fail(why, rc);
    }
  } else {
    // Nothing may be created here, so compiling the query that Fetch uses stands in for setup: it
    // fails when the table or one of its columns is missing.
    sqlite3_stmt* probe = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db));
  }
  // The members change only after the checks have passed; until here they hold the closed state
  // left by Close.
  db_ = db;
  path_ = path;
  readOnly_ = ro;
  return true;
}

bool PrefStore::Open(const std::string& path, std::string* error, bool* corrupt) {
  return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error, corrupt);
}

namespace {

// The database as a URI that tells SQLite the file cannot change: a store in
// a folder that cannot be written, whose write-ahead index cannot be made.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    // These characters have a meaning in a URI and would cut or alter the path, so they are
    // percent-encoded: "a?b#1" becomes "file:a%3Fb%231?immutable=1".
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

bool PrefStore::OpenReadOnly(const std::string& path, std::string* error) {
  if (OpenWith(path, SQLITE_OPEN_READONLY, error, nullptr)) return true;
  // Only when nothing is pending in a write-ahead log beside it: an
  // immutable open would not see what is in there.
  struct stat st {};
  const std::string wal = path + "-wal";
  if (::stat(wal.c_str(), &st) == 0 && st.st_size > 0) return false;
  // No error pointer is passed, so the reason reported stays that of the plain open.
  if (!OpenWith(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, nullptr))
    return false;
  // OpenWith stored the URI; path() should give the caller's own path.
  path_ = path;
  return true;
}

void PrefStore::Exec(const char* sql) {
  if (!db_) return;
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    Log::Error(std::string("preference store: ") + (msg ? msg : sql));
    sqlite3_free(msg);
  }
}

void PrefStore::BeginIfNeeded() {
  if (inTransaction_ || !db_ || readOnly_) return;
  // IMMEDIATE takes the write lock now rather than at the first write. SQLite's autocommit state,
  // which is 0 inside a transaction, then tells whether the BEGIN worked.
  Exec("BEGIN IMMEDIATE");
  inTransaction_ = sqlite3_get_autocommit(db_) == 0;
}

bool PrefStore::Flush() {
  // Worked out before the flag is cleared, so a failed write makes just one Flush return false. An
  // in-memory store has an empty path_ and yields false even when its commit succeeds.
  bool ok = !writeFailed_ && db_ && !readOnly_ && !path_.empty();
  writeFailed_ = false;
  if (!inTransaction_) return ok;
  char* msg = nullptr;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &msg) != SQLITE_OK) {
    Log::Error(std::string("preference store: the changes are not committed: ") +
               (msg ? msg : sqlite3_errmsg(db_)));
    sqlite3_free(msg);
    ok = false;
  }
  // A commit that failed may leave the transaction open: the next flush commits it.
  inTransaction_ = sqlite3_get_autocommit(db_) == 0;
#ifdef __EMSCRIPTEN__
  web::PersistDataFolder();  // the page's files live in memory until copied out
#endif
  return ok;
}

void PrefStore::Put(const std::string& key, Kind kind, const std::string* text, long long i,
                    double f) {
  if (readOnly_) {
    writeFailed_ = true;
    return;
  }
  BeginIfNeeded();
  // The key is the primary key, so an existing row is replaced together with its kind: setting an
  // integer over a text leaves only the integer.
  Stmt st(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)");
  if (!st) {
    writeFailed_ = true;
    return;
  }
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st.s, 2, static_cast<int>(kind));
  switch (kind) {
    case Kind::text:
      // text is dereferenced for this kind alone; the other setters pass nullptr.
      sqlite3_bind_text(st.s, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      break;
    case Kind::integer:
      sqlite3_bind_int64(st.s, 3, i);
      break;
    case Kind::real:
      sqlite3_bind_double(st.s, 3, f);
      break;
  }
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    writeFailed_ = true;
    Log::Error(std::string("preference store: ") + sqlite3_errmsg(db_));
  }
}

int PrefStore::Fetch(const std::string& key, std::string* text, long long* i, double* f) const {
  Stmt st(db_, "SELECT kind, value FROM prefs WHERE key = ?");
  if (!st) return -1;
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return -1;
  const int kind = sqlite3_column_int(st.s, 0);
  if (text && kind == static_cast<int>(Kind::text)) {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its size. Using the count keeps NUL characters inside the text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1));
    const int n = sqlite3_column_bytes(st.s, 1);
    text->assign(p ? p : "", static_cast<size_t>(n));
  }
  // Read whatever the kind is, with SQLite converting if needed; the getters discard the result
  // unless the returned kind matches theirs.
  if (i) *i = sqlite3_column_int64(st.s, 1);
  if (f) *f = sqlite3_column_double(st.s, 1);
  return kind;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  std::string v;
  return Fetch(key, &v, nullptr, nullptr) == static_cast<int>(Kind::text) ? v : fallback;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
  long long v = 0;
  return Fetch(key, nullptr, &v, nullptr) == static_cast<int>(Kind::integer) ? static_cast<int>(v)
                                                                             : fallback;
}

float PrefStore::GetFloat(const std::string& key, float fallback) const {
  double v = 0;
  return Fetch(key, nullptr, nullptr, &v) == static_cast<int>(Kind::real) ? static_cast<float>(v)
                                                                          : fallback;
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
  Put(key, Kind::text, &value, 0, 0);
}
void PrefStore::SetInt(const std::string& key, int value) {
  Put(key, Kind::integer, nullptr, value, 0);
}
void PrefStore::SetFloat(const std::string& key, float value) {
  Put(key, Kind::real, nullptr, 0, value);
}

bool PrefStore::HasKey(const std::string& key) const {
  // Stored kinds start at 0 and Fetch gives -1 for a missing key, so a key of any kind counts.
  return Fetch(key, nullptr, nullptr, nullptr) >= 0;
}

void PrefStore::DeleteKey(const std::string& key) {
  if (readOnly_) return;
  BeginIfNeeded();
  Stmt st(db_, "DELETE FROM prefs WHERE key = ?");
  if (!st) return;
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(st.s);
}

void PrefStore::DeleteAll() {
  if (readOnly_) return;
  BeginIfNeeded();
  // Runs inside the pending transaction, so the rows leave the database file only when that is
  // committed.
  Exec("DELETE FROM prefs");
}

}  // namespace engine
