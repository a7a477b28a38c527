#pragma once
// The program's start: settings, the command line, and what to do next.

#include <functional>
#include <string>
#include <vector>

#include "config/Catalogue.h"
#include "interpreter/AppContext.h"
#include "runner/RunOptions.h"

namespace zv {

// Splits a raw Windows command line: runs of characters below code 33
// separate arguments, a double quote opens a stretch that a second one
// closes, and quotes around a whole argument are removed.
std::vector<std::wstring> SplitCommandLine(const std::wstring& raw);

enum class StartUpResult {
  kShowCatalogue,  // go on with the window (on Linux, the listing)
  kListCatalogue,  // "/list": print the catalogue and end
  kExit,           // presets were applied: end with exit code 0
  kShowUsage,      // "/?": show the usage text and end
};

// A switch "<prefix>VALUE" that the rest of the command line belongs to and
// that ends the start-up, for the layers above the engine (the capture of a
// preset). `run` writes what it has to say and returns false when it failed;
// `dryRun` is set when "/dry" came before it.
struct WholeLineSwitch {
  std::wstring prefix;
  std::function<bool(AppContext& app, const std::wstring& value, const std::vector<std::wstring>& rest, bool dryRun)>
      run;
};

// Loads MainSettings and the language they name into `app` and walks `args` (the arguments after the
// program itself): "/c", "/a", "/A", "/!", "*.zv" files, "/log=", "/list", "/dry", "/check", "/report=",
// "/strict", "/status", "/journal", "/undo", "/undo=", "/force", "/?" and `more`. What the run needs at its
// end is left in `options`.
StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      TRunOptions& options, const std::vector<WholeLineSwitch>& more = {});
StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      const std::vector<WholeLineSwitch>& more = {});

// A file the program itself reads or writes (the log, the report, a
// snapshot) named on the command line: resolved against the current folder,
// and written to the real file system even in a dry run.
std::wstring CommandLinePath(const AppContext& app, std::wstring path);

extern const wchar_t kUsageText[];

}  // namespace zv
