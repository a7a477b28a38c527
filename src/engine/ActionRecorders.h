#pragma once
// Process, shell and message box services for a run that reports what it
// did: they note every close, end, start and shell hand-over, and carry it
// out only in a real run. In a dry run message boxes are not shown: their
// default button is taken, and the log says so.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AppContext.h"
#include "platform/DialogService.h"
#include "platform/FileSystem.h"
#include "platform/ProcessService.h"
#include "platform/ShellService.h"

namespace zv {

struct ProcessAction {
  enum Kind { kClose, kEnd, kStart, kShell } kind;
  std::wstring target;      // the program or file
  std::wstring parameters;  // start and shell: the parameters
  std::wstring verb;        // shell: the verb ("" for the default action)
  bool operator==(const ProcessAction&) const = default;
};

// `files` (a dry run only) tells whether a program to start is there; a
// real run has the system answer.
class ProcessRecorder : public ProcessService {
 public:
  ProcessRecorder(ProcessService& inner, FileSystem* dryRunFiles, std::vector<ProcessAction>& actions)
      : inner_(inner), dryRunFiles_(dryRunFiles), actions_(actions) {}

  ProcessId FindProcessByPath(const std::wstring& path) override;
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override;
  void RequestClose(ProcessId id, int32_t waitMilliseconds) override;
  bool StartProgram(const std::wstring& program, const std::wstring& parameters) override;

  bool DryRun() const { return dryRunFiles_ != nullptr; }
  void NoteEnd(ProcessId id);
  // A dry run treats a process it asked to close or end as gone.
  bool Released(ProcessId id) const { return released_.contains(id); }

 private:
  std::wstring PathOf(ProcessId id) const;

  ProcessService& inner_;
  FileSystem* dryRunFiles_;
  std::vector<ProcessAction>& actions_;
  std::vector<std::pair<ProcessId, std::wstring>> found_;
  std::set<ProcessId> released_;
};

class ShellRecorder : public ShellService {
 public:
  ShellRecorder(ShellService& inner, bool dryRun, std::vector<ProcessAction>& actions)
      : inner_(inner), dryRun_(dryRun), actions_(actions) {}
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override;

 private:
  ShellService& inner_;
  bool dryRun_;
  std::vector<ProcessAction>& actions_;
};

class DryRunDialogs : public DialogService {
 public:
  explicit DryRunDialogs(AppContext& app) : app_(app) {}
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override;

 private:
  AppContext& app_;
};

// The log line of a message box that a dry run did not show.
std::wstring DryRunMessageBoxLine(const std::wstring& caption, uint32_t style);

}  // namespace zv
