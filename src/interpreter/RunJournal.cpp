#include "interpreter/RunJournal.h"

#include "platform/PathKeys.h"

namespace zv {
namespace {

JournalSettings SettingsOf(const TMainSettings& settings) {
  return {settings.Configuration.JournalDirectory, settings.Configuration.JournalKeep};
}

}  // namespace

void InstallJournal(AppContext& app, Journal& journal) {
  app.Host.fileSystem = &journal.Files();
  if (journal.Registry()) app.Services.registry = journal.Registry();
  if (journal.Processes()) app.Services.processes = journal.Processes();
  if (journal.Shell()) app.Services.shell = journal.Shell();
  journal.onProblem = [&app](const std::wstring& line) { app.AddLogLine(0, L" > " + line); };
  app.RunJournal = &journal;
}

void BeginJournalEntry(AppContext& app, const TMainSettings& settings, const std::wstring& presetPath,
                       const std::wstring& title) {
  if (app.RunJournal) app.RunJournal->Begin(SettingsOf(settings), presetPath, title);
}

void EndJournalEntry(AppContext& app) {
  if (app.RunJournal) app.RunJournal->End();
}

bool ReachesJournal(AppContext& app, const std::wstring& path, bool removes) {
  if (!app.RunJournal || !app.RunJournal->Reaches(path, removes)) return false;
  app.AddLogLine(0, L" > Journal: " + HostSeparators(path) + L" is or holds the journal; the line is left out.");
  app.ReportFailedFile(path);
  return true;
}

std::wstring JournalTitle(const TPresetInfo& preset) {
  const std::wstring category = preset.Category ? preset.Category->FolderName : std::wstring();
  return category.empty() ? preset.FileName : category + L"\\" + preset.FileName;
}

}  // namespace zv
