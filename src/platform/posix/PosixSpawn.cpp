/*
 * Starts a program through a forked process whose whole work is one posix_spawn, and turns that
 * process's exit code into the result. SpawnSetup is filled in the parent before the fork and
 * destroyed there too, since the child leaves through _exit.
 */
#include "platform/posix/PosixSpawn.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zv {
namespace {

// Everything the spawn needs, made before fork so the intermediate process
// only calls posix_spawn and _exit.
class SpawnSetup {
 public:
  explicit SpawnSetup(const std::vector<std::string>& args) {
    // These pointers lead into the strings of `args`, which must stay alive and unchanged until
    // Spawn has run.
    for (const std::string& arg : args) argv_.push_back(const_cast<char*>(arg.c_str()));
    argv_.push_back(nullptr);
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    posix_spawnattr_init(&attr_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // Ignored signals and the signal mask survive an exec, so both are reset here; the flags below
    // make these settings take effect.
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  int Spawn(bool searchPath) const {
    pid_t child;
    return (searchPath ? posix_spawnp : posix_spawn)(&child, argv_[0], &actions_, &attr_, argv_.data(), environ);
  }

 private:
  std::vector<char*> argv_;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace

bool SpawnDetached(const std::vector<std::string>& args, bool searchPath) {
  if (args.empty()) return false;
  const SpawnSetup setup(args);
  const pid_t middle = fork();
  // _exit rather than exit, so the forked copy neither runs the parent's exit handlers nor flushes
  // its buffered output a second time.
  if (middle == 0) _exit(setup.Spawn(searchPath) == 0 ? 0 : 1);
  if (middle < 0) return false;
  int status = 0;
  // Reaps the intermediate process; a wait interrupted by a signal is simply repeated.
  while (waitpid(middle, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zv
