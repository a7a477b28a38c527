#pragma once
// Finding, closing, terminating and starting programs. The engine decides
// when to wait and what to log; the service only does what the system offers.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zv {

using ProcessId = uint32_t;
// "No process found": all bits set, as the system's ids never are.
inline constexpr ProcessId kNoProcess = 0xFFFFFFFFu;

// A running process opened for waiting and terminating; closed when destroyed.
class ProcessHandle {
 public:
  virtual ~ProcessHandle() = default;
  // True once the process has ended; does not wait.
  virtual bool HasEnded() = 0;
  // Ends the process at once: exit code 0 on Windows, SIGKILL on Linux.
  // A failure is silent.
  virtual void Terminate() = 0;
};

// A handle that hands every call to another one: the base of the handles
// of service wrappers, which override what they change.
class ProcessHandleWrapper : public ProcessHandle {
 public:
  explicit ProcessHandleWrapper(std::unique_ptr<ProcessHandle> inner) : inner_(std::move(inner)) {}
  bool HasEnded() override { return inner_->HasEnded(); }
  void Terminate() override { inner_->Terminate(); }

 protected:
  std::unique_ptr<ProcessHandle> inner_;
};

class ProcessService {
 public:
  virtual ~ProcessService() = default;

  // The first running process, in the system's order, whose executable has
  // the full path `path`; kNoProcess when there is none. Windows compares
  // ignoring the case of a-z only; Linux compares the resolved paths exactly.
  virtual ProcessId FindProcessByPath(const std::wstring& path) = 0;

  // Opens process `id` so it can be waited for and terminated; nullptr when
  // that is not allowed or the process is gone.
  virtual std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) = 0;

  // Asks process `id` to close. Windows sends WM_CLOSE to each of its
  // top-level windows in turn, each send waiting up to `waitMilliseconds`
  // (negative: without limit); Linux sends SIGTERM.
  virtual void RequestClose(ProcessId id, int32_t waitMilliseconds) = 0;

  // Starts `program` with `parameters` (a command-line tail, split the way
  // Windows splits it) and does not wait for it. False when it could not be
  // started.
  virtual bool StartProgram(const std::wstring& program, const std::wstring& parameters) = 0;
};

// The running system's processes.
std::unique_ptr<ProcessService> NewSystemProcessService();

}  // namespace zv
