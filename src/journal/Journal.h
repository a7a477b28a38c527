#pragma once
// The journal of the applications of one program run: it stands in front of
// the host's file system, registry, processes and shell, and while an
// application is open (Begin to End) it records in an entry of its own
// what puts back each thing the application changes. Installed once in
// front of the real services, below any dry-run overlay, so a dry run
// never reaches it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "journal/JournalActions.h"
#include "journal/JournalEntry.h"
#include "journal/JournalFileSystem.h"
#include "journal/JournalRegistry.h"

namespace zv {

class Journal {
 public:
  // The services may be null (then so is the wrapper of each).
  Journal(FileSystem& files, RegistryService* registry, ProcessService* processes, ShellService* shell);
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The services to use in place of those given.
  FileSystem& Files() { return files_; }
  RegistryService* Registry() { return registry_.get(); }
  ProcessService* Processes() { return processes_.get(); }
  ShellService* Shell() { return shell_.get(); }
  // The file system below the journal, for the program's own files (logs,
  // reports, the journal itself), which no entry records.
  FileSystem& Store() { return store_; }

  // Opens an entry for one application; nothing is written before its first
  // change. An entry still open is left as a crash would leave it.
  void Begin(const JournalSettings& settings, const std::wstring& presetPath, const std::wstring& title);
  // Notes the state each file was left in, ends the entry and removes the
  // oldest entries beyond the number to keep.
  void End();

  // Whether a change at `path` would reach the journal of the open entry:
  // `path` is its folder or lies in it, or, for a change that removes or
  // empties `path` (`removes`), holds it.
  bool Reaches(const std::wstring& path, bool removes) const;

  // Told of each problem writing the journal.
  std::function<void(const std::wstring&)> onProblem;
  // Whether any application of this run had such a problem (so that some
  // change it made cannot be undone).
  bool Failed() const { return failed_; }

 private:
  JournalEntry* OpenEntry() { return entry_ ? &*entry_ : nullptr; }

  FileSystem& store_;
  bool failed_ = false;
  std::optional<JournalEntry> entry_;
  JournalFileSystem files_;
  std::unique_ptr<JournalRegistry> registry_;
  std::unique_ptr<JournalProcesses> processes_;
  std::unique_ptr<ShellService> shell_;
};

}  // namespace zv
