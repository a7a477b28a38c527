/*
 * Stands between the program and the services it is given. The wrappers get a callback that looks
 * up the open entry, not the entry itself, so they last as long as the journal while Begin and End
 * swap the entry behind them.
 */
#include "journal/Journal.h"

#include "journal/JournalFolder.h"

namespace zv {

Journal::Journal(FileSystem& files, RegistryService* registry, ProcessService* processes, ShellService* shell)
    : store_(files), files_(files, [this] { return OpenEntry(); }) {
  const auto entry = [this] { return OpenEntry(); };
  if (registry) registry_ = std::make_unique<JournalRegistry>(*registry, entry);
  if (processes) processes_ = std::make_unique<JournalProcesses>(*processes, entry);
  if (shell) shell_ = NewJournalShell(*shell, entry);
}

void Journal::Begin(const JournalSettings& settings, const std::wstring& presetPath, const std::wstring& title) {
  entry_.emplace(store_, settings, presetPath, title);
  entry_->onProblem = [this](const std::wstring& line) {
    failed_ = true;
    if (onProblem) onProblem(line);
  };
}

bool Journal::Reaches(const std::wstring& path, bool removes) const {
  return entry_ && ChangeReachesFolder(entry_->Settings().folder, path, removes);
}

void Journal::End() {
  if (!entry_) return;
  // Finish writes through the entry's open manifest, so it has to run before the entry is
  // destroyed.
  entry_->Finish();
  entry_.reset();
}

}  // namespace zv
