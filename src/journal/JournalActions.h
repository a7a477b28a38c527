#pragma once
// Processes and the shell for an application that keeps a journal: each
// close, end, start and shell hand-over is noted before it happens. None of
// them can be undone; the entry says what happened.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "journal/JournalEntry.h"
#include "platform/ProcessService.h"
#include "platform/ShellService.h"

namespace zv {

class JournalProcesses : public ProcessService {
 public:
  JournalProcesses(ProcessService& inner, std::function<JournalEntry*()> entry)
      : inner_(inner), entry_(std::move(entry)) {}

  ProcessId FindProcessByPath(const std::wstring& path) override;
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override;
  void RequestClose(ProcessId id, int32_t waitMilliseconds) override;
  bool StartProgram(const std::wstring& program, const std::wstring& parameters) override;

  void Note(const wchar_t* what, ProcessId id);

 private:
  ProcessService& inner_;
  std::function<JournalEntry*()> entry_;
  std::vector<std::pair<ProcessId, std::wstring>> found_;
};

class JournalShell : public ShellService {
 public:
  JournalShell(ShellService& inner, std::function<JournalEntry*()> entry) : inner_(inner), entry_(std::move(entry)) {}
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override;

 private:
  ShellService& inner_;
  std::function<JournalEntry*()> entry_;
};

}  // namespace zv
