#pragma once
// Processes and the shell for an application that keeps a journal: each
// close, end and shell hand-over is noted before it happens, each start once
// the program runs. None of them can be undone; the entry says what
// happened.

#include <functional>
#include <memory>
#include <string>

#include "journal/JournalEntry.h"
#include "wrappers/WatchedProcesses.h"

namespace zv {

class JournalProcesses : public WatchedProcesses {
 public:
  JournalProcesses(ProcessService& inner, std::function<JournalEntry*()> entry)
      : WatchedProcesses(inner), entry_(std::move(entry)) {}

 private:
  void BeforeClose(const std::wstring& path) override;
  void BeforeEnd(const std::wstring& path) override;
  void Started(const std::wstring& program, const std::wstring& parameters) override;

  std::function<JournalEntry*()> entry_;
};

// A shell whose hand-overs the open entry notes.
std::unique_ptr<ShellService> NewJournalShell(ShellService& inner, std::function<JournalEntry*()> entry);

}  // namespace zv
