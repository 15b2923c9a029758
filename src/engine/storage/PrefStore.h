// The key-value preference store: text, integer and float values under text
// keys, kept in a SQLite database. Writes collect in an open transaction that
// Flush commits, so a crash loses only what was not flushed and never damages
// what was.
#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace engine {

class PrefStore {
 public:
  // An empty store held in memory (until Open).
  PrefStore();
  ~PrefStore();  // commits what is pending
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Opens (creating when allowed) the database file. On failure the store
  // stays usable in memory and the reason is in error; corrupt tells a file
  // that is not a sound database (damaged, or not a database at all) from one
  // that cannot be reached.
  bool Open(const std::string& path, std::string* error = nullptr, bool* corrupt = nullptr);
  // Opens an existing database without changing it (for tools). Writes then fail quietly.
  bool OpenReadOnly(const std::string& path, std::string* error = nullptr);
  // Commits and closes; the store is empty and in memory afterwards.
  void Close();
  const std::string& path() const { return path_; }

  // Getters return the fallback when the key is missing or holds another kind of value.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.f) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits every change since the last flush. True when every one of them
  // is in the database file now; false when one failed, the commit failed
  // (it is tried again at the next flush) or the store is not a file it may
  // write (in memory, or opened read-only).
  bool Flush();

 private:
  enum class Kind { text = 0, integer = 1, real = 2 };
  struct Stmt;
  bool OpenWith(const std::string& path, int flags, std::string* error, bool* corrupt);
  void OpenMemory();
  void BeginIfNeeded();
  void Exec(const char* sql);
  void Put(const std::string& key, Kind kind, const std::string* text, long long i, double f);
  // The stored kind, or -1 when the key is missing; fills whichever value applies.
  int Fetch(const std::string& key, std::string* text, long long* i, double* f) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  bool inTransaction_ = false;
  bool readOnly_ = false;
  bool writeFailed_ = false;  // a change since the last flush did not reach the store
};

}  // namespace engine
