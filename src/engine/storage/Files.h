// File access in the persistent data folder: whole-file reads and atomic
// writes (temporary file in the same folder, flushed to disk, renamed over the
// old one), so a crash at any moment leaves either the old or the new file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  // The per-user data folder SDL reports for the game, without a trailing
  // separator; empty when the platform has none.
  static std::string DefaultDataPath();

  // The whole content, or nullopt (with the reason in error) when it cannot be read.
  static std::optional<std::string> ReadAll(const std::string& path, std::string* error = nullptr);
  // Replaces the file's whole content atomically; false (with the reason) on failure,
  // in which case the old file is untouched.
  static bool WriteAtomic(const std::string& path, std::string_view data,
                          std::string* error = nullptr);
  static bool Exists(const std::string& path);
  // Renames from over to; false (with the reason) on failure.
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  // Creates the folder and its parents; true when it exists afterwards.
  static bool EnsureFolder(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
