/*
 * Starts gnuplot as a child process, writes the script to its standard input and reports success
 * only if the whole script was written and the child exited with 0.
 */
#include "Gnuplot.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tools {

std::string GnuplotQuoted(const std::string& s) {
  std::string out = "'";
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
  // The child must not keep the write end, or it would never see the end of its input.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  char name[] = "gnuplot";
  char* argv[] = {name, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    // posix_spawnp returns the error number instead of setting errno.
    if (error) *error = std::string("cannot run gnuplot: ") + std::strerror(spawned);
    return false;
  }
  // A gnuplot that stops early must not take this process down with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  bool written = true;
  for (size_t at = 0; at < script.size();) {
    // A write may take only part of the script, so the loop goes on from where it stopped. With
    // SIGPIPE ignored, a closed pipe shows up here as an error.
    const ssize_t n = write(fds[1], script.data() + at, script.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    at += static_cast<size_t>(n);
  }
  // This ends the script for gnuplot; waiting before it could block both processes forever.
  close(fds[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!written || !exited) {
    if (error)
      *error = exited ? "gnuplot stopped reading its script"
                      : "gnuplot failed (is the package gnuplot-nox installed?)";
    return false;
  }
  return true;
}

}  // namespace tools
