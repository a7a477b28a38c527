#include "ansible/PresetModule.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ansible/ModuleDiff.h"
#include "ansible/ModuleResult.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "interpreter/ApplicationDriver.h"
#include "interpreter/RunJournal.h"
#include "journal/JournalFolder.h"
#include "runner/JournalCommands.h"
#include "runner/StartUp.h"
#include "platform/Text.h"

namespace zv {

using Json = nlohmann::json;

std::wstring ProgramPath(const HostContext& host, const std::wstring& zarvo) {
  const bool bare = std::none_of(zarvo.begin(), zarvo.end(), [](wchar_t c) { return IsPathSep(c); });
  if (bare)
    if (const auto path = host.env().Lookup(L"PATH")) {
      const wchar_t listSep = kSep == L'\\' ? L';' : L':';
      size_t start = 0;
      while (start <= path->size()) {
        size_t end = path->find(listSep, start);
        if (end == std::wstring::npos) end = path->size();
        const std::wstring candidate = IncludeTrailingSeparator(path->substr(start, end - start)) + zarvo;
        if (end > start && host.files().IsPlainFile(candidate)) return candidate;
        start = end + 1;
      }
    }
  std::wstring path = zarvo;
  ResolvePath(L"", L"", host.currentFolder, path, host.env());
  return path;
}

namespace {

// One task for Linux and Windows hosts: "Category/file.zv" names the same
// preset on both.
std::wstring OnHost(std::wstring preset) {
  std::replace(preset.begin(), preset.end(), L'/', kSep);
  return preset;
}

// The entry to take back for state: undone; nothing when the preset's
// newest application is undone already.
std::optional<uint64_t> EntryToUndo(AppContext& app, const ModuleArgs& args) {
  const std::wstring preset = OnHost(args.preset);
  const std::wstring path =
      args.catalogue ? app.MainSettings->Configuration.PresetsDirectory + preset : PresetFilePath(app, preset);
  const uint64_t id = LastEntryOfPreset(app, path);
  if (id == 0) return std::nullopt;
  return id;
}

std::vector<std::wstring> CommandLine(const ModuleArgs& args, const std::wstring& reportPath,
                                      std::optional<uint64_t> undo) {
  std::vector<std::wstring> line;
  if (args.checkMode) line.push_back(L"/dry");
  line.push_back(L"/report=" + reportPath);
  if (args.strict) line.push_back(L"/strict");
  if (undo) {
    line.push_back(L"/undo=" + std::to_wstring(*undo));
  } else {
    line.push_back(args.catalogue ? L"/a" : L"/A");
    line.push_back(OnHost(args.preset));
  }
  return line;
}

// The run's report, read and removed; not an object when there is none.
Json TakeReport(FileSystem& files, const std::wstring& path) {
  std::string text;
  const bool read = files.ReadWholeFile(path, text) == ReadResult::kOk;
  files.DeleteSingleFile(path);
  return read ? ParseReport(text) : Json();
}

// The journal entries a run adds. One that changed nothing is dropped, so
// that the newest entry of a preset is the one whose undo puts back what
// it changed, however often an unchanged preset was applied since.
class NewEntries {
 public:
  explicit NewEntries(AppContext& app)
      : store_(app.RunJournal ? &app.RunJournal->Store() : nullptr),
        root_(app.MainSettings->Configuration.JournalDirectory),
        before_(store_ ? ListEntryIds(*store_, root_) : std::vector<uint64_t>()) {}

  void Drop() const {
    if (!store_) return;
    for (uint64_t id : ListEntryIds(*store_, root_))
      if (std::find(before_.begin(), before_.end(), id) == before_.end()) RemoveFolderTree(*store_, EntryFolder(root_, id));
  }

 private:
  FileSystem* store_;
  const std::wstring root_;
  const std::vector<uint64_t> before_;
};

}  // namespace

Json RunPresetModule(AppContext& app, const ModuleArgs& args, const std::wstring& reportPath) {
  std::optional<Journal> journal;
  if (args.journal) {
    journal.emplace(app.Host.files(), app.Services.registry, app.Services.processes, app.Services.shell);
    InstallJournal(app, *journal);
  }
  app.MainSettings = LoadMainSettings(app.Host);
  const NewEntries entries(app);
  std::optional<uint64_t> undo;
  if (args.undone && !(undo = EntryToUndo(app, args))) return NothingToUndo(args);
  TCatalogueLists lists;
  TRunOptions options;
  Json diff;
  if (args.diff) options.onChanges = [&diff](const RunChanges& changes) { diff = ModuleDiff(changes); };
  StartUp(app, CommandLine(args, reportPath, undo), lists, options);
  const RunFacts facts{FinishRun(app, options), app.Host.currentFolder, ProgramPath(app.Host, args.zarvo), diff};
  const Json report = TakeReport(app.Host.files(), reportPath);
  if (!report.is_object()) return FailedResult("preset '" + WideToUtf8(args.preset) + "': the run wrote no report");
  if (!report["changed"].get<bool>()) entries.Drop();
  return ApplyResult(args, report, facts);
}

std::variant<ModuleArgs, std::string> ReadModuleArgs(FileSystem& files, const std::wstring& argsPath) {
  std::string text;
  if (files.ReadWholeFile(argsPath, text) != ReadResult::kOk)
    return "the arguments file " + WideToUtf8(argsPath) + " cannot be read";
  return ParseModuleArgs(text);
}

}  // namespace zv
