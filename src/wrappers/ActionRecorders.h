#pragma once
// Process, shell and message box services for a run that reports what it
// did: the recorder notes every close, end and start (the shell's hand-overs
// are noted by a watched shell), and in a dry run the services below it
// carry none of them out. In a dry run message boxes are not shown: their
// default button is taken, and the log says so.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/DialogService.h"
#include "platform/FileSystem.h"
#include "platform/ProcessService.h"
#include "platform/ShellService.h"
#include "wrappers/WatchedProcesses.h"

namespace zv {

struct ProcessAction {
  enum Kind { kClose, kEnd, kStart, kShell } kind;
  std::wstring target;      // the program or file
  std::wstring parameters;  // start and shell: the parameters
  std::wstring verb;        // shell: the verb ("" for the default action)
  bool operator==(const ProcessAction&) const = default;
};

// Notes every close, end and start in `actions`.
class ProcessRecorder : public WatchedProcesses {
 public:
  ProcessRecorder(ProcessService& inner, std::vector<ProcessAction>& actions)
      : WatchedProcesses(inner), actions_(actions) {}

 private:
  void BeforeClose(const std::wstring& path) override { actions_.push_back({ProcessAction::kClose, path, {}, {}}); }
  void BeforeEnd(const std::wstring& path) override { actions_.push_back({ProcessAction::kEnd, path, {}, {}}); }
  void Started(const std::wstring& program, const std::wstring& parameters) override {
    actions_.push_back({ProcessAction::kStart, program, parameters, {}});
  }

  std::vector<ProcessAction>& actions_;
};

// The processes of a dry run: it finds and watches the real ones but closes,
// ends and starts nothing. A process it was asked to close or end reads as
// gone from then on; a program "starts" when `files` has it.
class DryRunProcesses : public ProcessService {
 public:
  DryRunProcesses(ProcessService& inner, FileSystem& files) : inner_(inner), files_(files) {}

  ProcessId FindProcessByPath(const std::wstring& path) override;
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override;
  void RequestClose(ProcessId id, int32_t) override { Release(id); }
  bool StartProgram(const std::wstring& program, const std::wstring&) override { return files_.FileExists(program); }

  void Release(ProcessId id) { released_.insert(id); }
  bool Released(ProcessId id) const { return released_.contains(id); }

 private:
  ProcessService& inner_;
  FileSystem& files_;
  std::set<ProcessId> released_;
};

class DryRunShell : public ShellService {
 public:
  void ExecuteVerb(const std::wstring&, const std::wstring&, const std::wstring&) override {}
};

// Shows nothing: hands `log` the line that says which button was taken.
class DryRunDialogs : public DialogService {
 public:
  using Log = std::function<void(const std::wstring& line)>;
  explicit DryRunDialogs(Log log) : log_(std::move(log)) {}
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override;

 private:
  Log log_;
};

// The log line of a message box that a dry run did not show.
std::wstring DryRunMessageBoxLine(const std::wstring& caption, uint32_t style);

}  // namespace zv
