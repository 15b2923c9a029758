#include "engine/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/web/WebPage.h"
#endif

namespace engine {

namespace {

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string Files::DataPathName(std::string* error) {
#ifdef __EMSCRIPTEN__
  // The page's data folder, kept in the browser's storage (web/pre.js mounts
  // it). A program node runs on the real file system (the tests) may be given
  // its own through XDG_DATA_HOME, as on the desktop: the page's environment
  // never names one, and a fixed folder would be shared by every such program.
  static_cast<void>(error);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); !xdg || *xdg != '/') return web::kDataFolder;
#endif
  // A relative XDG_DATA_HOME is not to be used: it would name a folder of
  // wherever the game happens to be started.
  std::string path;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    path = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    path = std::string(home) + "/.local/share";
  } else {
    if (error)
      *error = "no per-user data folder: neither XDG_DATA_HOME nor HOME names an absolute folder";
    return {};
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + "/Stackmatch/Stackmatch";
}

std::string Files::DefaultDataPath(std::string* error) {
  // Made here rather than through SDL, so that a headless start needs no SDL.
  std::string path = DataPathName(error);
  if (path.empty()) return {};
  // Each missing folder on the way is made private to the user.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      SetError(error, "the data folder " + path + " cannot be made (" + part + ")");
      return {};
    }
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = "the data folder " + path + " cannot be made: something else is there";
    return {};
  }
  return path;
}

std::optional<std::string> Files::ReadAll(const std::string& path, std::string* error,
                                          size_t maxBytes) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    SetError(error, "cannot open " + path);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    SetError(error, "cannot look at " + path);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = path + " is not a regular file";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  // One read of the size the file has: a regular file reads short only at
  // its end, so the byte of room beyond it tells the end without a second
  // call. A file that grows meanwhile is read on to its end.
  std::string out(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t have = 0;
  while (true) {
    if (have == out.size()) out.resize(std::min(out.size() * 2, maxBytes + 1));
    const size_t want = out.size() - have;
    const ssize_t n = ::read(fd.get(), out.data() + have, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot read " + path);
      return std::nullopt;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
    if (have > maxBytes) return tooLarge();
    if (static_cast<size_t>(n) < want) break;
  }
  out.resize(have);
  return out;
}

bool Files::WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
  const std::string folder = FolderOf(path);
  std::string temp = path + ".tmp-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  Fd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    SetError(error, "cannot create a temporary file beside " + path);
    return false;
  }
  temp = name.data();
  auto fail = [&](const std::string& what) {
    SetError(error, what);
    ::unlink(temp.c_str());
    return false;
  };
  ::fchmod(fd.get(), 0644);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + temp);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail("cannot flush " + temp);
  if (!fd.Close()) return fail("cannot close " + temp);
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return fail("cannot rename " + temp + " to " + path);
  // Make the rename itself durable; a failure here leaves the new file in place.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
#ifdef __EMSCRIPTEN__
  web::PersistDataFolder();  // the page's files live in memory until copied out
#endif
  return true;
}

bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string Files::ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return ".";
  return exe.parent_path().string();
}

namespace {

// A symbolic link, also one whose target is gone.
bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    SetError(error, "cannot rename " + from + " to " + to);
    return false;
  }
  return true;
}

std::string Files::AsideName(const std::string& path) {
  std::string target = path + ".corrupt";
  for (int i = 2; Exists(target) || IsLink(target); ++i)
    target = path + "." + std::to_string(i) + ".corrupt";
  return target;
}

std::optional<std::string> Files::KeepAside(const std::string& path, std::string* error) {
  const std::string target = AsideName(path);
  if (!Rename(path, target, error)) return std::nullopt;
  return target;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const auto slash = path.find_last_of('/');
  // The names WriteAtomic makes: the file's name, ".tmp-" and six characters.
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string full = folder + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
      ++removed;
  }
  return removed;
}

bool Files::EnsureFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (std::filesystem::is_directory(path, ec)) return true;
  if (error) *error = "cannot create the folder " + path + (ec ? ": " + ec.message() : "");
  return false;
}

std::unique_ptr<FileLock> FileLock::TryAcquire(const std::string& path, std::string* error,
                                               bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  // Opening an existing lock file changes nothing in it.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot open the lock file " + path);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      if (heldElsewhere) *heldElsewhere = true;
      if (error) *error = path + " is locked by another process";
    } else {
      SetError(error, "cannot lock " + path);
    }
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
  ::close(fd_);  // releases the lock
}

}  // namespace engine
