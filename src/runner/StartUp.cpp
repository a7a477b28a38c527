/*
 * Loads the settings, walks the command line once from left to right and tells the caller what to
 * do next. Each switch is a row of a table whose handler works on the StartUpPass through a
 * SwitchCall. A setting changes the pass or the run options for the arguments after it, so order
 * matters; an ending switch takes the rest of the line. If the walk ends without a result, the
 * catalogue is checked, listed or shown. What is left in the options is settled by FinishRun.
 */
#include "runner/StartUp.h"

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

// Holds the state of one walk over the arguments. The handlers in the switch table call its public
// methods, and the flags and the checker they set decide how later arguments are treated.
class StartUpPass {
 public:
  StartUpPass(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists, TRunOptions& options,
              const std::vector<Switch>& more)
      : app_(app),
        args_(args),
        lists_(lists),
        options_(options),
        switches_(CommandLineSwitches(more)),
        files_(OutputFiles(app)) {}

  // Nothing runs when a careful switch comes before one that is mistyped.
  StartUpResult Run() {
    // The whole line is checked before the first handler runs, so a refusal leaves no log opened
    // and no preset applied. Setting failed makes FinishRun give exit code 1.
    const SwitchCheck check = CheckSwitches(switches_, args_);
    if (!check.said.empty()) WriteStderr(check.said);
    if (check.refused) {
      options_.failed = true;
      return StartUpResult::kExit;
    }
    for (size_t i = 0; i < args_.size(); ++i) {
      SwitchCall call{*this, app_, options_, args_, i, {}};
      const Switch* row = FindSwitch(switches_, args_[i], call.value);
      if (!row) continue;
      // A handler that gives a result ends the start-up; nullopt lets the walk go on.
      if (row->run)
        if (const auto result = row->run(call)) return *result;
      // Reached when an ending switch gave no result, as "/c" does when none of its folders
      // exists. The arguments after it were its operands, so they must not be read as switches.
      if (row->ends) break;
    }
    // No switch named presets of its own, so "/check" covers the whole catalogue.
    if (checker_) return CheckCatalogue();
    ListCatalogue();
    return Catalogue();
  }

  // "/list" counts only when it stands before "/c", which takes every argument after it as a
  // category name.
  StartUpResult Catalogue() const {
    return listRequested_ ? StartUpResult::kListCatalogue : StartUpResult::kShowCatalogue;
  }

  void RequestList() { listRequested_ = true; }
  // From here on ApplyCatalogPresets and ApplyPresetFiles hand their files to the checker and
  // apply none.
  void StartCheck() { checker_.emplace(app_); }

  bool NarrowCategories(size_t first) {
    for (size_t i = first; i < args_.size(); ++i) {
      const std::wstring folder = IncludeTrailingSeparator(Config().PresetsDirectory + args_[i]);
      // Names without a folder are passed over. The caller gets false only if no name matched, and
      // the full catalogue is then listed instead.
      if (app_.Host.files().FolderExists(folder)) lists_.CategoryFolders.push_back(folder);
    }
    return !lists_.CategoryFolders.empty();
  }

  StartUpResult ApplyCatalogPresets(size_t first) {
    for (size_t i = first; i < args_.size(); ++i) {
      const RunServices services = options_.Services(app_);
      // The host is built on the run's services, so the preset is looked for and loaded through
      // the same layers it will be applied on.
      const HostContext host = RunHost(app_, services);
      const std::wstring path = Config().PresetsDirectory + args_[i];
      if (!host.files().FileExists(path)) continue;
      const std::wstring& arg = args_[i];
      // The category is the part before the first separator: for "Games\fast.zv" sep stops at 5
      // and the folder is "Games" under the presets directory.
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
      // Checking applies nothing, so the application's own host is enough and no run services are
      // made.
      const auto category = LoadCategory(app_.Host, folder, app_.MainSettings);
      for (const auto& preset : ListPresetFiles(app_.Host, category)) checker_->CheckFile(preset->FilePath);
    }
    for (const std::wstring& file : lists_.FreePresetFiles) checker_->CheckFile(file);
    return Done();
  }

  // Common end of the switches that work on presets. The problems are only copied into the options
  // here; FinishRun prints them and derives the exit code.
  StartUpResult Done() {
    if (checker_) {
      options_.checked = true;
      options_.problems = checker_->Problems();
    }
    return StartUpResult::kExit;
  }

  StartUpResult ShowStatus() {
    // The lists are otherwise filled only after the walk, so they would still be empty here.
    ListCatalogue();
    WriteStdout(FormatPresetStatus(app_, lists_));
    return StartUpResult::kExit;
  }

  // A digit starts an action mask; any other text is one section prefix,
  // and the first of those replaces the configured list. "/!" alone
  // forbids nothing.
  void OverrideForbidden(const std::wstring& text) {
    if (text.empty()) return;
    TForbiddenActions& forbidden = app_.MainSettings->Forbidden;
    if (text[0] >= L'0' && text[0] <= L'9') {
      // Only the low eight bits are kept: "/!300" gives 300 - 256 = 44.
      forbidden.SetActions(static_cast<uint8_t>(ParseLeadingInteger(text) & 0xFF));
      app_.State.ForbiddenActionsOverridden = true;
    } else {
      // With "/!Reg /!Del" the first clears the configured prefixes and adds its own, and the
      // second joins it, leaving both.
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
    // The application owns the sink. This plain pointer lets FinishRun ask whether writing failed,
    // and it has to be taken before the move below.
    options_.logFiles.push_back(sink.get());
    app_.AddOwnedSink(std::move(sink));
  }

  // "-" is standard output, as for the log.
  void OpenReport(const std::wstring& path) {
    if (path.empty()) {
      WriteStderr(L"zarvo: /report= names no file\n");
      // The walk goes on and later presets still run, but the exit code will be 1.
      options_.failed = true;
      return;
    }
    options_.reportPath = path == kStandardOutput ? path : Resolved(path);
    // Tracks without a dry run, and also starts the record the report is made from. After "/dry"
    // the dry tracking stays in place.
    options_.Track(app_, false);
  }

 private:
  const TMainConfiguration& Config() const { return app_.MainSettings->Configuration; }

  std::wstring Resolved(std::wstring path) const { return CommandLinePath(app_, std::move(path)); }

  void ListCatalogue() {
    lists_.CategoryFolders = ListCategoryFolders(app_.Host.files(), *app_.MainSettings);
    // When free presets are off, the list stays empty, as StartUp cleared it.
    if (Config().ShowFreePresets) lists_.FreePresetFiles = ListFreePresetFiles(app_.Host.files(), *app_.MainSettings);
  }

  AppContext& app_;
  const std::vector<std::wstring>& args_;
  TCatalogueLists& lists_;
  TRunOptions& options_;
  // Kept for the whole walk, because FindSwitch returns a pointer to one of these rows.
  const std::vector<Switch> switches_;
  FileSystem& files_;
  bool sectionsReplaced_ = false;
  bool listRequested_ = false;
  std::optional<PresetChecker> checker_;
};

// Defined here because StartUpPass is a complete type only in this file.
StartUpResult SwitchCall::Done() { return pass.Done(); }

namespace {

// A switch that sets something up for the presets after it.
Switch Setting(std::wstring spelling, SwitchValue value, std::wstring usage, std::function<void(SwitchCall&)> set,
               bool careful = false) {
  // Wraps a handler without a result so that it gives nullopt, which keeps the walk going.
  SwitchHandler run = [set = std::move(set)](SwitchCall& call) -> std::optional<StartUpResult> {
    set(call);
    return std::nullopt;
  };
  return {std::move(spelling), value, false, careful, std::move(usage), std::move(run)};
}

// A switch that ends the start-up.
Switch Ending(std::wstring spelling, SwitchValue value, std::wstring usage, SwitchHandler run) {
  // The third field marks the row as ending, which stops the walk even when the handler gives
  // nullopt.
  return {std::move(spelling), value, true, false, std::move(usage), std::move(run)};
}

// The runner's switches that come before those of the layers above it in
// the usage text, and those after them.
std::vector<Switch> RunSwitches() {
  using V = SwitchValue;
  // Most ending rows pass index + 1 to skip the switch itself. "*.zv" passes index, since the
  // matched argument is already the first preset.
  return {
      Setting(L"/list", V::kNone, L"/list\tthe catalogue of categories and presets, printed to the console",
              [](SwitchCall& c) { c.pass.RequestList(); }),
      Ending(L"/c", V::kNone,
             L"/c Category ...\tthe window or catalogue with these categories only\n"
             L"\t(/list /c Category ... prints them)",
             [](SwitchCall& c) -> std::optional<StartUpResult> {
               if (c.pass.NarrowCategories(c.index + 1)) return c.pass.Catalogue();
               return std::nullopt;
             }),
      Ending(L"/a", V::kNone, L"/a Category\\file.zv ...\tapply presets of the catalogue, then end",
             [](SwitchCall& c) { return c.pass.ApplyCatalogPresets(c.index + 1); }),
      Ending(L"/A", V::kNone, L"/A file.zv ...\tapply preset files (relative to the current folder), then end",
             [](SwitchCall& c) { return c.pass.ApplyPresetFiles(c.index + 1); }),
      Ending(L"*.zv", V::kPattern, L"file.zv ...\tthe same as /A",
             [](SwitchCall& c) { return c.pass.ApplyPresetFiles(c.index); }),
      Setting(L"/!", V::kJoined,
              L"/!N\tforbid the action lists of mask N for this run\n"
              L"/!prefix\tforbid section commands starting with prefix for this run",
              [](SwitchCall& c) { c.pass.OverrideForbidden(c.value); }),
      Setting(L"/log=", V::kJoined,
              L"/log=PATH ...\tappend the log of the presets that follow to PATH (UTF-8);\n"
              L"\t/log=- writes it to standard output",
              [](SwitchCall& c) { c.pass.OpenLog(c.value); }),
      Setting(L"/dry", V::kNone,
              L"/dry ...\tapply nothing to the presets that follow; print what they\n"
              L"\twould change after the log",
              [](SwitchCall& c) { c.options.Track(c.app, true); }, true),
      Setting(L"/check", V::kNone,
              L"/check ...\treport the problems of the presets that follow (or of the\n"
              L"\twhole catalogue) as file:line: message; exit code 1 if any",
              [](SwitchCall& c) { c.pass.StartCheck(); }),
      Setting(L"/report=", V::kJoined,
              L"/report=PATH ...\twrite a JSON report of the run (sections, log, changes) to PATH;\n"
              L"\t/report=- writes it to standard output",
              [](SwitchCall& c) { c.pass.OpenReport(c.value); }),
      Setting(L"/strict", V::kNone, L"/strict ...\texit code 1 when a command failed or was refused",
              [](SwitchCall& c) {
                // Needs the outcomes of sections but no changes, so it starts the record without a
                // tracking.
                c.options.strict = true;
                c.options.Record(c.app);
              },
              true),
  };
}

std::vector<Switch> StateSwitches() {
  std::vector<Switch> switches{
      Ending(L"/status", SwitchValue::kNone,
             L"/status\teach preset of the catalogue, applied or not (a dry run of\n"
             L"\tit would change nothing)",
             [](SwitchCall& c) { return c.pass.ShowStatus(); }),
  };
  for (Switch& row : JournalSwitches()) switches.push_back(std::move(row));
  switches.push_back(Ending(L"/?", SwitchValue::kNone, L"/?\tthis text",
                            [](SwitchCall&) { return StartUpResult::kShowUsage; }));
  return switches;
}

}  // namespace

// Puts `more` between the run switches and the state switches, so "/?" comes last.
std::vector<Switch> CommandLineSwitches(const std::vector<Switch>& more) {
  std::vector<Switch> switches = RunSwitches();
  switches.insert(switches.end(), more.begin(), more.end());
  for (Switch& row : StateSwitches()) switches.push_back(std::move(row));
  return switches;
}

// Quotes are dropped only when they enclose the whole argument: "a b" in quotes becomes a b, while
// /log="a b" stays one argument and keeps them. An unclosed quote takes in the rest of the line,
// and a bare pair of quotes gives an empty argument.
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

// ResolvePath rewrites its path argument in place, so the copy taken by value is what is returned.
std::wstring CommandLinePath(const AppContext& app, std::wstring path) {
  ResolvePath(L"", L"", app.Host.currentFolder, path, app.Host.env());
  return path;
}

StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      TRunOptions& options, const std::vector<Switch>& more) {
  // The settings come first: they name the language, and the pass reads the presets directory and
  // forbidden actions from them.
  app.MainSettings = LoadMainSettings(app.Host);
  TMainConfiguration& config = app.MainSettings->Configuration;
  app.Language = LoadLanguage(app.Host.files(), config, config.Language);
  lists = TCatalogueLists();
  return StartUpPass(app, args, lists, options, more).Run();
}

StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      const std::vector<Switch>& more) {
  TRunOptions options;
  const StartUpResult result = StartUp(app, args, lists, options, more);
  // The exit code is dropped here. A caller that needs it uses the overload with options and calls
  // FinishRun itself.
  if (result == StartUpResult::kExit) FinishRun(app, options);
  return result;
}

}  // namespace zv
