/*
 * Supplies one live and one dead process id per platform.
 */
#include "support/ProcessIds.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zv::test {

#ifdef _WIN32
uint32_t CurrentProcessId() { return GetCurrentProcessId(); }
uint32_t DeadProcessId() { return 4000000; }
#else
uint32_t CurrentProcessId() { return static_cast<uint32_t>(::getpid()); }
uint32_t DeadProcessId() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream flushing that the forked copy inherited from the test
  // process.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<uint32_t>(child);
}
#endif

}  // namespace zv::test
