/*
 * Applies a preset as a sequence of commands handed one by one to ProcessSection. The action lists
 * go from the widest scope to the narrowest before the preset's own sections and back out again
 * after them, between the opening and closing of a journal entry. Commands share state through the
 * PresetRun: its Document is set just while the own sections run, so an action list line runs
 * without one. A preset that cannot be read is logged, and the lists after it still run.
 */
#include "interpreter/ApplicationDriver.h"

#include "config/Catalogue.h"
#include "interpreter/RunJournal.h"
#include "interpreter/RunObserver.h"
#include "interpreter/SectionProcessor.h"
#include "foundation/PathUtils.h"
#include "platform/FileSystem.h"

namespace zv {
namespace {

// One of the six lists around a preset's own sections.
struct ActionList {
  // References, so the lists and folders must outlive the row; the header is a value because it is
  // mostly joined from temporary strings.
  const TStringList& lines;
  int forbidSwitch;
  std::wstring header;
  const std::wstring& defaultDirectory;
  const std::wstring& defaultFile;
};

// A named object, since ActionList keeps a reference to its default file; the main lists pass this
// one.
const std::wstring kNoFile;

// An empty or forbidden list leaves no header in the log either.
void RunActionList(PresetRun& run, const TForbiddenActions& forbidden, const ActionList& list) {
  if (list.lines.empty() || forbidden.IsActionForbidden(list.forbidSwitch)) return;
  run.app.AddLogLine(2, list.header);
  RunActions(run, list.lines, list.defaultDirectory, list.defaultFile);
}

std::wstring CategoryConfigName(const TCategoryInfo& category) { return category.FolderName + L"\\Config.ini"; }

}  // namespace

void RunActions(PresetRun& run, const TStringList& lines, const std::wstring& defaultDirectory,
                const std::wstring& defaultFile) {
  static const TStringList kNoLines;
  for (const std::wstring& line : lines) ProcessSection(run, line, kNoLines, defaultDirectory, defaultFile);
}

// Names must match exactly, case included. The break follows the deletion because the indexes
// after it have shifted.
void StripConfigurationSections(TXIniDocument& doc) {
  for (const std::wstring_view name : kSettingsSections) {
    for (int32_t i = 1; i <= doc.LastSectionIndex(); ++i) {
      if (doc.GetSectionName(i) == name) {
        doc.DeleteSection(i);
        break;
      }
    }
  }
}

void ApplyOwnSections(PresetRun& run, const std::wstring& path, const std::wstring& defaultDirectory,
                      const std::wstring& defaultFile) {
  run.Document = LoadXIni(run.Files(), path);
  if (!run.Document) {
    run.app.LogMessage(lmErrorReadingPreset, run.CurrentPreset->FileName);
    return;
  }
  TXIniDocument& doc = *run.Document;
  // Set before the first edit: the steps below delete sections and lines from the loaded document.
  doc.AutoSave = false;
  doc.Mode = ReadMode;
  StripConfigurationSections(doc);
  run.IncludedRanges.clear();
  const int32_t count = doc.LastSectionIndex();
  // Whole-number division: 10 sections give 8, more than 88 give 0. Sections inserted later are
  // not in the count.
  run.SectionProgressStep = count > 0 ? 88 / count : 100;

  // The count is read afresh on every pass: "#include" inserts sections.
  for (int32_t i = 1; i <= doc.LastSectionIndex(); ++i) {
    const std::wstring name = doc.GetSectionName(i);
    if (name.empty() || name[0] == CommentedSectionMark) continue;
    run.CurrentPresetSection = i;
    TStringList& lines = *doc.SectionLines(i);
    // The list's first entry is not passed on as part of the body.
    lines.erase(lines.begin());
    // Only a ';' in the very first position drops a line; empty lines and " ;x" stay in the body.
    std::erase_if(lines, [](const std::wstring& line) { return !line.empty() && line[0] == L';'; });
    const TStringList body = lines;  // "#include" may move the document's own list
    ProcessSection(run, name, body, defaultDirectory, defaultFile);
  }
  run.IncludedRanges.clear();
  run.Document.reset();
}

void ApplyPreset(AppContext& app, std::shared_ptr<TPresetInfo> preset) {
  ApplyPreset(app, JournaledServices(app), std::move(preset));
}

// The preset must have a category with main settings, as both are dereferenced unchecked.
void ApplyPreset(AppContext& app, const RunServices& services, std::shared_ptr<TPresetInfo> preset) {
  PresetRun run(app, services, preset);
  const TCategoryInfo& category = *preset->Category;
  const TMainSettings& main = *category.MainSettings;
  const TForbiddenActions& forbidden = main.Forbidden;
  const std::wstring& mainDirectory = main.Configuration.DefaultDirectory;
  const TCategoryConfiguration& cat = category.Configuration;
  const TPresetConfiguration& own = preset->Configuration;

  if (services.observer) services.observer->OnPresetStart(*preset);
  // The program's own settings: a preset file applied on its own runs under
  // empty ones.
  BeginJournalEntry(services, *app.MainSettings, preset->FilePath, JournalTitle(*preset));
  app.LogMessage(lmApplyingPreset, preset->FileName);
  const ActionList preLists[] = {
      {main.PreActions, TForbiddenActions::kMainPreActions, L" >> [PreActions] (Config.ini):", mainDirectory, kNoFile},
      {category.PreActions, TForbiddenActions::kCategoryPreActions,
       L" >> [PreActions] (" + CategoryConfigName(category) + L"):", cat.DefaultDirectory, cat.DefaultFile},
      {preset->PreActions, TForbiddenActions::kPresetPreActions, L" >> [PreActions] (" + preset->FileName + L"):",
       own.DefaultDirectory, own.DefaultFile},
  };
  for (const ActionList& list : preLists) RunActionList(run, forbidden, list);

  app.LogMessage(lmOwnSections, preset->FileName);
  ApplyOwnSections(run, preset->FilePath, own.DefaultDirectory, own.DefaultFile);

  // Mirrors the lists above, so the main PostActions run last.
  const ActionList postLists[] = {
      {preset->PostActions, TForbiddenActions::kPresetPostActions, L" >> [PostActions] (" + preset->FileName + L"):",
       own.DefaultDirectory, own.DefaultFile},
      {category.PostActions, TForbiddenActions::kCategoryPostActions,
       L" >> [PostActions] (" + CategoryConfigName(category) + L"):", cat.DefaultDirectory, cat.DefaultFile},
      {main.PostActions, TForbiddenActions::kMainPostActions, L" >> [PostActions] (Config.ini):", mainDirectory,
       kNoFile},
  };
  for (const ActionList& list : postLists) RunActionList(run, forbidden, list);
  // LogMessage would write step 0, so the text is formatted here to go out with step 100.
  app.AddLogLine(100, FormatLogMessage(app.Language.LogMessages[lmPresetApplied], preset->FileName));
  EndJournalEntry(services);
}

// Expansion comes first, because a variable may hold an absolute path. The current folder is
// joined as it is, so it must already end in a separator.
std::wstring PresetFilePath(const AppContext& app, std::wstring path) {
  ExpandEnvironment(path, app.Host.env());
  if (!IsAbsolutePath(path)) path = app.Host.currentFolder + path;
  return path;
}

void ApplyPresetFile(AppContext& app, const RunServices& services, std::wstring path) {
  path = PresetFilePath(app, std::move(path));
  const HostContext host = RunHost(app, services);
  // A missing file ends here without a log line or a journal entry.
  if (!host.files().FileExists(path)) return;
  ApplyPreset(app, services, LoadPreset(host, path, NewEmptyCategory(host)));
}

}  // namespace zv
