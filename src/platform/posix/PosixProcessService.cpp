#include <dirent.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "platform/CommandLine.h"
#include "platform/HostFiles.h"
#include "platform/ProcessService.h"
#include "platform/Text.h"
#include "platform/posix/PosixSpawn.h"

namespace zv {
namespace {

// Through syscall(): the C library's own declarations of these are new, and
// not usable from C++ in every version.
int OpenPidfd(pid_t id) { return static_cast<int>(::syscall(SYS_pidfd_open, id, 0)); }
int SignalPidfd(int pidfd, int signal) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// Ids that name one process: 0 and "negative" ids would signal whole groups.
bool IsSingleProcess(ProcessId id) { return id > 0 && id <= static_cast<ProcessId>(INT_MAX); }

// A pidfd stays bound to its process, so a recycled id is never signalled.
class PosixProcessHandle : public ProcessHandle {
 public:
  explicit PosixProcessHandle(int pidfd) : pidfd_(pidfd) {}
  ~PosixProcessHandle() override { ::close(pidfd_); }
  PosixProcessHandle(const PosixProcessHandle&) = delete;
  PosixProcessHandle& operator=(const PosixProcessHandle&) = delete;

  // The descriptor becomes readable when the process ends, reaped or not.
  bool HasEnded() override {
    pollfd watch{pidfd_, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0;
  }
  void Terminate() override { SignalPidfd(pidfd_, SIGKILL); }

 private:
  int pidfd_;
};

// The path with symbolic links resolved, as /proc/<pid>/exe shows it.
std::string CanonicalPath(const std::wstring& path) {
  const std::string native = NativePath(path);
  char* resolved = ::realpath(native.c_str(), nullptr);
  if (!resolved) return native;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::vector<pid_t> RunningProcessIds() {
  std::vector<pid_t> ids;
  DIR* proc = ::opendir("/proc");
  if (!proc) return ids;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long id = std::strtol(entry->d_name, &end, 10);
    if (*end == '\0' && id > 0) ids.push_back(static_cast<pid_t>(id));
  }
  ::closedir(proc);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Empty when the process has ended or belongs to someone we may not inspect.
std::string ExecutableOf(pid_t id) {
  const std::string link = "/proc/" + std::to_string(id) + "/exe";
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::vector<std::string> ProgramArguments(const std::wstring& program, const std::wstring& parameters) {
  std::vector<std::string> args{NativePath(program)};
  for (const std::wstring& arg : SplitWindowsArguments(parameters)) args.push_back(WideToUtf8(arg));
  return args;
}

class PosixProcessService : public ProcessService {
 public:
  ProcessId FindProcessByPath(const std::wstring& path) override {
    const std::string wanted = CanonicalPath(path);
    for (const pid_t id : RunningProcessIds())
      if (ExecutableOf(id) == wanted) return static_cast<ProcessId>(id);
    return kNoProcess;
  }

  // Like opening with the right to terminate: refused for a process we may
  // not signal.
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override {
    if (!IsSingleProcess(id)) return nullptr;
    const int pidfd = OpenPidfd(static_cast<pid_t>(id));
    if (pidfd < 0) return nullptr;
    auto handle = std::make_unique<PosixProcessHandle>(pidfd);
    if (SignalPidfd(pidfd, 0) != 0) return nullptr;
    return handle;
  }

  // SIGTERM is the request; the signal is delivered at once, so the wait
  // applies only to the process's ending, which the caller waits for.
  void RequestClose(ProcessId id, int32_t) override {
    if (IsSingleProcess(id)) ::kill(static_cast<pid_t>(id), SIGTERM);
  }

  bool StartProgram(const std::wstring& program, const std::wstring& parameters) override {
    return SpawnDetached(ProgramArguments(program, parameters), false);
  }
};

}  // namespace

std::unique_ptr<ProcessService> NewSystemProcessService() { return std::make_unique<PosixProcessService>(); }

}  // namespace zv
