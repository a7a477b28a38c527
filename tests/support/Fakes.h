#pragma once
// Fake services for tests and fuzz targets: each records what it was asked
// and does nothing on the host.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProcessService.h"
#include "platform/ShellService.h"

namespace zv::test {

// A clock whose sleeps cost nothing: time moves only when something sleeps.
class FakeClock : public Clock {
 public:
  void Sleep(uint32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  uint64_t NowMilliseconds() override { return now; }

  std::vector<uint32_t> sleeps;
  uint64_t now = 0;
};

struct Box {
  std::wstring text;
  std::wstring caption;
  uint32_t style;
  bool operator==(const Box&) const = default;
};

// Every message box is recorded, none is shown.
class FakeDialogService : public DialogService {
 public:
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override {
    boxes.push_back({text, caption, style});
  }
  std::vector<Box> boxes;
};

// Every verb is recorded as "shell verb|file|parameters", none is carried out.
class FakeShellService : public ShellService {
 public:
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override {
    calls.push_back(L"shell " + verb + L"|" + file + L"|" + parameters);
  }
  std::vector<std::wstring> calls;
};

// A program FakeProcessService knows.
struct FakeProcess {
  ProcessId id = 0;
  // How long after a close request it ends; it ignores the request without.
  std::optional<uint64_t> closesAfter = std::nullopt;
  bool openable = true;
  // The clock's time at which it ends or ended; it runs while there is none.
  std::optional<uint64_t> endsAt = std::nullopt;
};

// Programs run as `running` holds them, by path, and end on the fake clock.
// Every call is written to `calls`: "find /p/x", "close 7 300",
// "terminate 7", "start /p/x|-a". A terminated program ends at once; a
// started one runs again (a new one with the next id, closing when asked),
// unless it is in `failingPrograms`. With `everyProgramRuns` a program is
// found running the first time it is looked for.
class FakeProcessService : public ProcessService {
 public:
  explicit FakeProcessService(FakeClock& clock) : clock_(clock) {}

  ProcessId FindProcessByPath(const std::wstring& path) override {
    calls.push_back(L"find " + path);
    if (everyProgramRuns && !running.contains(path)) Add(path);
    const auto it = running.find(path);
    return it != running.end() && IsRunning(it->second) ? it->second.id : kNoProcess;
  }
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override {
    const FakeProcess* process = ById(id);
    if (!process || !process->openable || !IsRunning(*process)) return nullptr;
    return std::make_unique<Handle>(*this, id);
  }
  void RequestClose(ProcessId id, int32_t waitMilliseconds) override {
    calls.push_back(L"close " + std::to_wstring(id) + L" " + std::to_wstring(waitMilliseconds));
    FakeProcess* process = ById(id);
    if (process && process->closesAfter && IsRunning(*process)) process->endsAt = clock_.now + *process->closesAfter;
  }
  bool StartProgram(const std::wstring& program, const std::wstring& parameters) override {
    calls.push_back(L"start " + program + L"|" + parameters);
    if (failingPrograms.contains(program)) return false;
    if (running.contains(program))
      running[program].endsAt.reset();
    else
      Add(program);
    return true;
  }

  std::map<std::wstring, FakeProcess> running;
  std::set<std::wstring> failingPrograms;
  bool everyProgramRuns = false;
  std::vector<std::wstring> calls;

 private:
  class Handle : public ProcessHandle {
   public:
    Handle(FakeProcessService& owner, ProcessId id) : owner_(owner), id_(id) {}
    bool HasEnded() override {
      const FakeProcess* process = owner_.ById(id_);
      return !process || !owner_.IsRunning(*process);
    }
    void Terminate() override {
      owner_.calls.push_back(L"terminate " + std::to_wstring(id_));
      if (FakeProcess* process = owner_.ById(id_)) process->endsAt = owner_.clock_.now;
    }

   private:
    FakeProcessService& owner_;
    ProcessId id_;
  };

  bool IsRunning(const FakeProcess& process) const { return !process.endsAt || clock_.now < *process.endsAt; }
  void Add(const std::wstring& path) {
    ProcessId last = 0;
    for (const auto& [known, process] : running) last = std::max(last, process.id);
    running[path] = {last + 1, 0};
  }
  FakeProcess* ById(ProcessId id) {
    for (auto& [path, process] : running)
      if (process.id == id) return &process;
    return nullptr;
  }

  FakeClock& clock_;
};

}  // namespace zv::test
