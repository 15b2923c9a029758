// Files and programs for tests of any layer: a scratch folder of its own under
// the system's temporary folder, removed afterwards, whole-file reads and
// writes, and running a shell command or a built program.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Files.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "smtest-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The file's bytes as the engine reads them, or "<missing>" when it cannot.
inline std::string ReadFile(const std::string& path) {
  return engine::Files::ReadAll(path).value_or("<missing>");
}

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

struct CommandResult {
  int status = -1;
  std::string out, err;
};

// Runs a shell command with the given standard input; captures both outputs.
inline CommandResult RunCommand(const std::string& command, const std::string& input = "") {
  TempFolder io;
  WriteFile(io / "in", input);
  const std::string line =
      command + " < '" + (io / "in") + "' > '" + (io / "out") + "' 2> '" + (io / "err") + "'";
  const int raw = std::system(line.c_str());
  CommandResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(io / "out");
  r.err = ReadFile(io / "err");
  return r;
}

inline std::string BinaryPath(const std::string& name) {
  return std::string(STACKMATCH_BIN_DIR) + "/" + name;
}

// The path in single quotes, for a shell command line.
inline std::string Quoted(const std::string& path) {
  std::string q = "'";
  q += path;
  q += "'";
  return q;
}

}  // namespace testing_support
