// File access in the persistent data folder: whole-file reads of regular
// files of bounded size, atomic writes (temporary file in the same folder,
// flushed to disk, renamed over the old one, so a crash at any moment leaves
// either the old or the new file), keeping unreadable files aside, and the
// advisory lock that keeps a second game off a data folder.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  // The per-user data folder of the game without a trailing separator:
  // $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share,
  // followed by Stackmatch/Stackmatch (the folder SDL's per-user path names).
  // Empty, with the reason, when neither variable gives one.
  static std::string DataPathName(std::string* error = nullptr);
  // The same folder, made with its missing parents. Empty, with the reason,
  // when there is none or it cannot be made: never another folder instead.
  static std::string DefaultDataPath(std::string* error = nullptr);

  static constexpr size_t kMaxReadBytes = size_t{64} << 20;

  // The whole content of a regular file of at most maxBytes, or nullopt (with
  // the reason in error). A folder, a FIFO, a device or a larger file is
  // refused without waiting on it or reading it.
  static std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr,
                                            size_t maxBytes = kMaxReadBytes);
  // Replaces the file's whole content atomically; false (with the reason) on failure,
  // in which case the old file is untouched.
  static bool WriteAtomic(const std::string& path, std::string_view data,
                          std::string* error = nullptr);
  static bool Exists(const std::string& path);
  // The folder of the running program, "." when the system does not tell.
  static std::string ExecutableFolder();
  // Renames from over to; false (with the reason) on failure.
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  // Creates the folder and its parents; true when it exists afterwards.
  static bool EnsureFolder(const std::string& path, std::string* error = nullptr);
  // Renames a file that cannot be read to path + ".corrupt", or to
  // path + ".2.corrupt" and so on when that exists: an older one is never
  // replaced. The new name, or nullopt (with the reason) when it stays.
  // The name KeepAside would give path: path + ".corrupt", or the first free
  // path + ".N.corrupt".
  static std::string AsideName(const std::string& path);
  static std::optional<std::string> KeepAside(const std::string& path,
                                              std::string* error = nullptr);
  // Removes the temporary files an interrupted WriteAtomic of path left
  // beside it; returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& path);
};

// An advisory lock on a file (created when missing), held while the object
// lives and released when the process ends in any way.
class FileLock {
 public:
  // The lock, or nullptr with the reason; heldElsewhere tells a lock that
  // another process holds from a file that cannot be opened.
  static std::unique_ptr<FileLock> TryAcquire(const std::string& path, std::string* error = nullptr,
                                              bool* heldElsewhere = nullptr);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
