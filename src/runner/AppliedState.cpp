/*
 * Tells whether presets are in effect by running each one through ApplyPreset under ChangeTracking
 * and collecting the changes, failures and log lines. FormatPresetStatus walks the list from
 * CataloguePresets and writes one line per preset. The checker reuses one context, category and
 * clock from call to call, so presets are checked one after another and the log is cleared before
 * each.
 */
#include "runner/AppliedState.h"

#include <algorithm>

#include "config/Catalogue.h"
#include "interpreter/ApplicationDriver.h"
#include "runner/ChangeTracking.h"
#include "runner/RunRecord.h"
#include "foundation/PathUtils.h"
#include "platform/Console.h"

namespace zv {
namespace {

// An empty record counts as no failure, which is why Check looks for the file itself first.
bool AnySectionFailed(const RunRecord& record) {
  return std::any_of(record.Presets().begin(), record.Presets().end(), [](const PresetRecord& preset) {
    return preset.unreadable || std::any_of(preset.sections.begin(), preset.sections.end(), [](const SectionRecord& s) {
             return s.outcome == SectionOutcome::kFailed || s.outcome == SectionOutcome::kNotImplemented;
           });
  });
}

// How "/a" and "/A" name the preset.
std::wstring StatusName(const TPresetLocation& preset) {
  if (preset.categoryFolder.empty()) return preset.file;
  // The folder's last component keeps its trailing separator.
  return LastPathComponent(preset.categoryFolder) + LastPathComponent(preset.file);
}

}  // namespace

// Free presets come first, then each category's presets in one run; CategoryOf relies on that
// grouping to avoid loading a category again.
std::vector<TPresetLocation> CataloguePresets(const AppContext& app, const TCatalogueLists& lists) {
  std::vector<TPresetLocation> presets;
  for (const std::wstring& file : lists.FreePresetFiles) presets.push_back({L"", file});
  for (const std::wstring& folder : lists.CategoryFolders) {
    for (const auto& preset : ListPresetFiles(app.Host, LoadCategory(app.Host, folder, app.MainSettings)))
      presets.push_back({folder, preset->FilePath});
  }
  return presets;
}

AppliedStateChecker::AppliedStateChecker(const AppContext& app) : app_(app.Host), services_(PlatformServices(app)) {
  // A separate settings object, so that assignments made to it during a check do not reach the
  // caller's.
  app_.MainSettings = std::make_shared<TMainSettings>(*app.MainSettings);
  app_.State = app.State;
  app_.Language = app.Language;
  services_.clock = &clock_;
}

// The presets of a category come one after another: their category is read
// once for them all, as the tree reads it.
std::shared_ptr<TCategoryInfo> AppliedStateChecker::CategoryOf(const TPresetLocation& location) {
  // The null test covers the first call, when the empty folder of a free preset could otherwise
  // pass for a match.
  if (!category_ || location.categoryFolder != categoryFolder_) {
    categoryFolder_ = location.categoryFolder;
    category_ = categoryFolder_.empty() ? NewFreePresetCategory(app_.Host, *app_.MainSettings)
                                        : LoadCategory(app_.Host, categoryFolder_, app_.MainSettings);
  }
  return category_;
}

TPresetCheck AppliedStateChecker::Check(const TPresetLocation& location) {
  TPresetCheck check;
  // Apply would log nothing for a preset deleted since it was listed.
  if (!app_.Host.files().FileExists(location.file)) {
    check.failed = true;
    return check;
  }
  const auto category = CategoryOf(location);
  // Collects the lines from here on, as the progress window would.
  app_.Progress.ClearLog();
  // Until the window counts as shown, AddLogLine serves only the sinks, and check.log would stay
  // empty.
  app_.Progress.ShowProgressWindow();
  {
    RunRecord record(app_);
    ChangeTracking tracking(app_, services_, true);
    RunServices services = tracking.Services();
    // The services point to the record, so it has to outlive the run; changes and failures are
    // read before the block destroys both trackers.
    services.observer = &record;
    ApplyPreset(app_, services, LoadPreset(app_.Host, location.file, category));
    check.changes = tracking.Changes();
    check.failed = AnySectionFailed(record);
  }
  check.log = app_.Progress.Lines();
  return check;
}

std::vector<TPresetProblem> AppliedStateChecker::Problems(const TPresetLocation& location) {
  PresetChecker checker(app_);
  checker.CheckFile(location.file);
  return checker.Found();
}

std::wstring FormatPresetStatus(const AppContext& app, const TCatalogueLists& lists) {
  AppliedStateChecker checker(app);
  std::wstring out;
  for (const TPresetLocation& preset : CataloguePresets(app, lists)) {
    // Both words are padded to 12 characters so that the names line up.
    out += checker.Check(preset).InEffect() ? L"applied     " : L"not applied ";
    out += StatusName(preset) + kLineEnd;
  }
  return out;
}

}  // namespace zv
