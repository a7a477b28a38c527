#include "journal/Journal.h"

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
    if (onProblem) onProblem(line);
  };
}

void Journal::End() {
  if (!entry_) return;
  entry_->Finish();
  entry_.reset();
}

}  // namespace zv
