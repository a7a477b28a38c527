/*
 * Ties a run to its journal: the application holds a pointer to it, the run's services carry it,
 * and entries are opened and ended through those services. Without a journal there, the entry
 * calls do nothing and ReachesJournal answers false.
 */
#include "interpreter/RunJournal.h"

#include "platform/PathKeys.h"

namespace zv {
namespace {

JournalSettings SettingsOf(const TMainSettings& settings) {
  return {settings.Configuration.JournalDirectory, settings.Configuration.JournalKeep};
}

}  // namespace

void InstallJournal(AppContext& app, Journal& journal) {
  // The callback keeps `app` by reference while `app` keeps the journal by pointer, so both must
  // live as long as either is used.
  journal.onProblem = [&app](const std::wstring& line) { app.AddLogLine(0, L" > " + line); };
  app.RunJournal = &journal;
}

void BeginJournalEntry(const RunServices& services, const TMainSettings& settings, const std::wstring& presetPath,
                       const std::wstring& title) {
  if (services.journal) services.journal->Begin(SettingsOf(settings), presetPath, title);
}

void EndJournalEntry(const RunServices& services) {
  if (services.journal) services.journal->End();
}

bool ReachesJournal(AppContext& app, const RunServices& services, const std::wstring& path, bool removes) {
  if (!services.journal || !services.journal->Reaches(path, removes)) return false;
  app.AddLogLine(0, L" > Journal: " + HostSeparators(path) + L" is or holds the journal; the line is left out.");
  app.ReportFailedFile(path);
  return true;
}

std::wstring JournalTitle(const TPresetInfo& preset) {
  const std::wstring category = preset.Category ? preset.Category->FolderName : std::wstring();
  return category.empty() ? preset.FileName : category + L"\\" + preset.FileName;
}

}  // namespace zv
