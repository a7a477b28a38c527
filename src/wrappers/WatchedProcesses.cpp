/*
 * Passes process calls on and tells hooks which program is closed, ended or started. Closing and
 * ending come with an id only, so each path found is remembered with its id and looked up later.
 * Handles are wrapped so that ending a process through them is reported too.
 */
#include "wrappers/WatchedProcesses.h"

#include <algorithm>

namespace zv {
namespace {

// Notes an end before the process below is ended.
class WatchedHandle : public ProcessHandleWrapper {
 public:
  WatchedHandle(WatchedProcesses& owner, ProcessId id, std::unique_ptr<ProcessHandle> inner)
      : ProcessHandleWrapper(std::move(inner)), owner_(owner), id_(id) {}
  void Terminate() override {
    owner_.BeforeEndOf(id_);
    inner_->Terminate();
  }

 private:
  WatchedProcesses& owner_;
  ProcessId id_;
};

}  // namespace

std::wstring WatchedProcesses::PathOf(ProcessId id) const {
  // Searches from the newest entry, since the system can reuse an id: after (7, a) and (7, b),
  // process 7 is b.
  const auto it = std::find_if(found_.rbegin(), found_.rend(), [&](const auto& entry) { return entry.first == id; });
  return it == found_.rend() ? std::to_wstring(id) : it->second;
}

ProcessId WatchedProcesses::FindProcessByPath(const std::wstring& path) {
  const ProcessId id = inner_.FindProcessByPath(path);
  if (id != kNoProcess) found_.emplace_back(id, path);
  return id;
}

std::unique_ptr<ProcessHandle> WatchedProcesses::OpenProcessHandle(ProcessId id) {
  auto handle = inner_.OpenProcessHandle(id);
  if (!handle) return nullptr;
  return std::make_unique<WatchedHandle>(*this, id, std::move(handle));
}

void WatchedProcesses::RequestClose(ProcessId id, int32_t waitMilliseconds) {
  BeforeClose(PathOf(id));
  inner_.RequestClose(id, waitMilliseconds);
}

bool WatchedProcesses::StartProgram(const std::wstring& program, const std::wstring& parameters) {
  // Unlike the other hooks, this one follows the call, because a failed start must not be noted.
  const bool started = inner_.StartProgram(program, parameters);
  if (started) Started(program, parameters);
  return started;
}

}  // namespace zv
