#include "runner/StartUp.h"

#include <algorithm>
#include <optional>

#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "interpreter/ApplicationDriver.h"
#include "runner/AppliedState.h"
#include "runner/JournalCommands.h"
#include "runner/PresetCheck.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "progress/LogSinks.h"

namespace zv {

const wchar_t kUsageText[] =
    L"Zarvo applies presets: files that change the settings of other programs.\n"
    L"\n"
    L"zarvo                       the main window (on Linux: the catalogue of categories and presets)\n"
    L"zarvo /list                 the catalogue of categories and presets, printed to the console\n"
    L"zarvo /c Category ...       the window or catalogue with these categories only\n"
    L"                            (/list /c Category ... prints them)\n"
    L"zarvo /a Category\\file.zv ...  apply presets of the catalogue, then end\n"
    L"zarvo /A file.zv ...        apply preset files (relative to the current folder), then end\n"
    L"zarvo file.zv ...           the same as /A\n"
    L"zarvo /!N                   forbid the action lists of mask N for this run\n"
    L"zarvo /!prefix              forbid section commands starting with prefix for this run\n"
    L"zarvo /log=PATH ...         append the log of the presets that follow to PATH (UTF-8);\n"
    L"                            /log=- writes it to standard output\n"
    L"zarvo /dry ...              apply nothing to the presets that follow; print what they\n"
    L"                            would change after the log\n"
    L"zarvo /check ...            report the problems of the presets that follow (or of the\n"
    L"                            whole catalogue) as file:line: message; exit code 1 if any\n"
    L"zarvo /report=PATH ...      write a JSON report of the run (sections, log, changes) to PATH;\n"
    L"                            /report=- writes it to standard output\n"
    L"zarvo /strict ...           exit code 1 when a command failed or was refused\n"
    L"zarvo /snapshot=FILE what...  record the state of INI files, folders and registry keys\n"
    L"                            (HKEY_CURRENT_USER\\Software\\...) in FILE\n"
    L"zarvo /capture=FILE OUT.zv  write OUT.zv, which makes the state FILE recorded into the\n"
    L"                            current one, and OUT.undo.zv, which turns it back\n"
    L"zarvo /status               each preset of the catalogue, applied or not (a dry run of\n"
    L"                            it would change nothing)\n"
    L"zarvo /journal              the journal: each application of a preset and what it changed\n"
    L"zarvo /undo[=ID] [/force]   put back what the newest (or entry ID of the) journal recorded;\n"
    L"                            files changed since are left unless /force is given\n"
    L"zarvo /?                    this text\n";

namespace {

class StartUpPass {
 public:
  StartUpPass(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists, TRunOptions& options,
              const std::vector<WholeLineSwitch>& more)
      : app_(app),
        args_(args),
        lists_(lists),
        options_(options),
        more_(more),
        files_(OutputFiles(app)) {}

  StartUpResult Run() {
    for (size_t i = 0; i < args_.size(); ++i) {
      const std::wstring& arg = args_[i];
      if (arg == L"/c") {
        if (NarrowCategories(i + 1)) return Catalogue();
        break;
      }
      if (arg == L"/a") return ApplyCatalogPresets(i + 1);
      if (arg == L"/A") return ApplyPresetFiles(i + 1);
      if (arg == L"/?") return StartUpResult::kShowUsage;
      if (const WholeLineSwitch* taking = WholeLineSwitchOf(arg)) return RunWholeLineSwitch(*taking, i);
      if (arg == L"/status") {
        ListCatalogue();
        WriteStdout(FormatPresetStatus(app_, lists_));
        return StartUpResult::kExit;
      }
      if (const auto result = JournalSwitch(arg)) return *result;
      if (arg == L"/list") {
        listRequested_ = true;
      } else if (arg.starts_with(L"/log=")) {
        OpenLog(arg.substr(5));
      } else if (arg == L"/dry") {
        options_.Track(app_, true);
      } else if (arg.starts_with(L"/report=")) {
        OpenReport(arg.substr(8));
      } else if (arg == L"/check") {
        checker_.emplace(app_);
      } else if (arg == L"/strict") {
        options_.strict = true;
        options_.Record(app_);
      } else if (arg.size() > 2 && arg.starts_with(L"/!")) {
        OverrideForbidden(arg.substr(2));
      } else if (WildcardMatch(AsciiLowerCase(arg), L"*.zv")) {
        return ApplyPresetFiles(i);
      }
    }
    if (checker_) return CheckCatalogue();
    ListCatalogue();
    return Catalogue();
  }

 private:
  StartUpResult Catalogue() const {
    return listRequested_ ? StartUpResult::kListCatalogue : StartUpResult::kShowCatalogue;
  }

  const TMainConfiguration& Config() const { return app_.MainSettings->Configuration; }

  bool NarrowCategories(size_t first) {
    for (size_t i = first; i < args_.size(); ++i) {
      const std::wstring folder = IncludeTrailingSeparator(Config().PresetsDirectory + args_[i]);
      if (app_.Host.files().FolderExists(folder)) lists_.CategoryFolders.push_back(folder);
    }
    return !lists_.CategoryFolders.empty();
  }

  StartUpResult ApplyCatalogPresets(size_t first) {
    for (size_t i = first; i < args_.size(); ++i) {
      const RunServices services = options_.Services(app_);
      const HostContext host = RunHost(app_, services);
      const std::wstring path = Config().PresetsDirectory + args_[i];
      if (!host.files().FileExists(path)) continue;
      const std::wstring& arg = args_[i];
      size_t sep = 0;
      while (sep < arg.size() && !IsPathSep(arg[sep])) ++sep;
      const std::wstring folder = Config().PresetsDirectory + arg.substr(0, sep) + kSep;
      if (checker_) {
        checker_->CheckFile(path);
        continue;
      }
      auto category = LoadCategory(host, folder, app_.MainSettings);
      ApplyPreset(app_, services, LoadPreset(host, path, category));
    }
    return Done();
  }

  StartUpResult ApplyPresetFiles(size_t first) {
    for (size_t i = first; i < args_.size(); ++i) {
      if (checker_) checker_->CheckFile(PresetFilePath(app_, args_[i]));
      else ApplyPresetFile(app_, options_.Services(app_), args_[i]);
    }
    return Done();
  }

  // Every preset of every category, and the free presets.
  StartUpResult CheckCatalogue() {
    ListCatalogue();
    for (const std::wstring& folder : lists_.CategoryFolders) {
      const auto category = LoadCategory(app_.Host, folder, app_.MainSettings);
      for (const auto& preset : ListPresetFiles(app_.Host, category)) checker_->CheckFile(preset->FilePath);
    }
    for (const std::wstring& file : lists_.FreePresetFiles) checker_->CheckFile(file);
    return Done();
  }

  StartUpResult Done() {
    if (checker_) {
      options_.checked = true;
      options_.problems = checker_->Problems();
    }
    return StartUpResult::kExit;
  }

  const WholeLineSwitch* WholeLineSwitchOf(const std::wstring& arg) const {
    for (const WholeLineSwitch& option : more_)
      if (arg.starts_with(option.prefix)) return &option;
    return nullptr;
  }

  StartUpResult RunWholeLineSwitch(const WholeLineSwitch& option, size_t i) {
    const std::vector<std::wstring> rest(args_.begin() + static_cast<ptrdiff_t>(i) + 1, args_.end());
    if (!option.run(app_, args_[i].substr(option.prefix.size()), rest, options_.DryRun())) options_.failed = true;
    return StartUpResult::kExit;
  }

  // "/journal" prints the journal, "/undo" and "/undo=ID" undo an entry
  // ("/force" anywhere puts back files changed since, too). With "/dry"
  // before them the undo goes through the overlay and only shows what it
  // would do.
  std::optional<StartUpResult> JournalSwitch(const std::wstring& arg) {
    if (arg == L"/journal") {
      WriteStdout(JournalListing(app_));
      return Done();
    }
    if (arg != L"/undo" && !arg.starts_with(L"/undo=")) return std::nullopt;
    const bool force = std::find(args_.begin(), args_.end(), L"/force") != args_.end();
    const std::wstring id = arg.size() > 6 ? arg.substr(6) : std::wstring();
    if (!UndoJournalEntry(app_, options_.Services(app_), id, force, [](const std::wstring& line) { WriteStdout(line + L"\n"); }))
      options_.failed = true;
    return Done();
  }

  // A digit starts an action mask; any other text is one section prefix,
  // and the first of those replaces the configured list.
  void OverrideForbidden(const std::wstring& text) {
    TForbiddenActions& forbidden = app_.MainSettings->Forbidden;
    if (text[0] >= L'0' && text[0] <= L'9') {
      forbidden.SetActions(static_cast<uint8_t>(ParseLeadingInteger(text) & 0xFF));
      app_.State.ForbiddenActionsOverridden = true;
    } else {
      if (!sectionsReplaced_) forbidden.ClearSections();
      sectionsReplaced_ = true;
      forbidden.AddForbiddenSection(text);
      app_.State.ForbiddenSectionsOverridden = true;
    }
    app_.State.ForbiddenEdited = false;
  }

  void OpenLog(std::wstring path) {
    if (path == kStandardOutput) {
      app_.AddOwnedSink(std::make_unique<StdoutLogSink>());
      return;
    }
    if (path.empty()) return;
    auto sink = std::make_unique<LogFileSink>(files_, Resolved(path));
    options_.logFiles.push_back(sink.get());
    app_.AddOwnedSink(std::move(sink));
  }

  // "-" is standard output, as for the log.
  void OpenReport(const std::wstring& path) {
    if (path.empty()) {
      WriteStderr(L"zarvo: /report= names no file\n");
      options_.failed = true;
      return;
    }
    options_.reportPath = path == kStandardOutput ? path : Resolved(path);
    options_.Track(app_, false);
  }

  std::wstring Resolved(std::wstring path) const { return CommandLinePath(app_, std::move(path)); }

  void ListCatalogue() {
    lists_.CategoryFolders = ListCategoryFolders(app_.Host.files(), *app_.MainSettings);
    if (Config().ShowFreePresets) lists_.FreePresetFiles = ListFreePresetFiles(app_.Host.files(), *app_.MainSettings);
  }

  AppContext& app_;
  const std::vector<std::wstring>& args_;
  TCatalogueLists& lists_;
  TRunOptions& options_;
  const std::vector<WholeLineSwitch>& more_;
  FileSystem& files_;
  bool sectionsReplaced_ = false;
  bool listRequested_ = false;
  std::optional<PresetChecker> checker_;
};

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& raw) {
  std::vector<std::wstring> args;
  size_t i = 0;
  while (i < raw.size()) {
    while (i < raw.size() && IsBlankChar(raw[i])) ++i;
    if (i == raw.size()) break;
    std::wstring arg;
    bool quoted = false;
    for (; i < raw.size() && (quoted || !IsBlankChar(raw[i])); ++i) {
      if (raw[i] == L'"') quoted = !quoted;
      arg.push_back(raw[i]);
    }
    if (arg.size() > 1 && arg.front() == L'"' && arg.back() == L'"') arg = arg.substr(1, arg.size() - 2);
    args.push_back(std::move(arg));
  }
  return args;
}

std::wstring CommandLinePath(const AppContext& app, std::wstring path) {
  ResolvePath(L"", L"", app.Host.currentFolder, path, app.Host.env());
  return path;
}

StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      TRunOptions& options, const std::vector<WholeLineSwitch>& more) {
  app.MainSettings = LoadMainSettings(app.Host);
  TMainConfiguration& config = app.MainSettings->Configuration;
  app.Language = LoadLanguage(app.Host.files(), config, config.Language);
  lists = TCatalogueLists();
  return StartUpPass(app, args, lists, options, more).Run();
}

StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      const std::vector<WholeLineSwitch>& more) {
  TRunOptions options;
  const StartUpResult result = StartUp(app, args, lists, options, more);
  if (result == StartUpResult::kExit) FinishRun(app, options);
  return result;
}

}  // namespace zv
