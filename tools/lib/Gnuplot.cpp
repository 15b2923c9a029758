/*
 * Runs gnuplot as a child process and feeds it a script through a pipe on its standard input.
 * RunGnuplotToFile wraps RunGnuplot: it checks that the target can be opened, has the chart drawn
 * into a temporary file, and copies the bytes over only once the drawing has succeeded. An
 * existing chart therefore survives a failed drawing.
 */
#include "Gnuplot.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace tools {

std::string GnuplotQuoted(const std::string& s) {
  std::string out = "'";
  // Only the quote needs care: it's becomes 'it''s'.
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

bool RunGnuplot(const std::string& script, std::string* error) {
  int fds[2];
  if (pipe(fds) != 0) {
    if (error) *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // The child must not keep the write end, or gnuplot would never see the end of its own input and
  // would wait forever.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // A chart goes to its file, never to the terminal.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "gnuplot";
  char* argv[] = {name, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  // posix_spawnp returns the error number itself, so the message uses that and not errno.
  if (spawned != 0) {
    close(fds[1]);
    if (error)
      *error = std::string("cannot run gnuplot (is the package gnuplot-nox installed?): ") +
               std::strerror(spawned);
    return false;
  }
  // A gnuplot that stops early must not take this process down with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  // Set after the spawn, since an ignored signal stays ignored across exec and gnuplot would
  // inherit it. The setting holds for the whole process until it is restored below.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (size_t at = 0; at < script.size();) {
    const ssize_t n = write(fds[1], script.data() + at, script.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    at += static_cast<size_t>(n);
  }
  // Closing the last write end is what ends the script; it must come before waitpid, or both
  // processes would wait on each other.
  close(fds[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!written || !exited) {
    if (error) *error = exited ? "gnuplot stopped reading its script" : "gnuplot failed";
    return false;
  }
  return true;
}

bool RunGnuplotToFile(const std::string& script, const std::string& path, std::string* error) {
  // The file is opened first, so that a path that cannot be written is named
  // before anything is drawn; gnuplot draws into a temporary file of ours.
  const bool existed = std::filesystem::exists(path);
  // Append mode creates a missing file but leaves the content of an existing one alone.
  std::ofstream target(path, std::ios::binary | std::ios::app);
  if (!target) {
    if (error) *error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  target.close();
  auto fail = [&](const std::string& why) {
    // Removes only a file that the opening above created.
    if (!existed) std::filesystem::remove(path);
    if (error) *error = why;
    return false;
  };
  char tmp[] = "/tmp/stackmatch-chart-XXXXXX";
  const int fd = mkstemp(tmp);
  if (fd < 0) return fail(std::string("no temporary file: ") + std::strerror(errno));
  close(fd);
  std::string why;
  const bool drawn =
      RunGnuplot("set output " + GnuplotQuoted(tmp) + "\n" + script + "unset output\n", &why);
  std::ifstream chart(tmp, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(chart)), {});
  std::filesystem::remove(tmp);
  if (!drawn) return fail(why);
  // mkstemp leaves an empty file, so no bytes means the script plotted nothing even though gnuplot
  // exited with 0.
  if (bytes.empty()) return fail("gnuplot drew nothing");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return fail(path + ": cannot be written");
  return true;
}

}  // namespace tools
