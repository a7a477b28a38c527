#pragma once
// The program's start: settings, the command line, and what to do next.

#include <string>
#include <vector>

#include "engine/AppContext.h"
#include "engine/RunOptions.h"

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

struct TCatalogueLists {
  std::vector<std::wstring> CategoryFolders;
  std::vector<std::wstring> FreePresetFiles;
};

// Loads MainSettings and the language they name into `app` and walks `args` (the arguments after the
// program itself): "/c", "/a", "/A", "/!", "*.zv" files, "/log=", "/list", "/dry", "/check", "/report=",
// "/strict", "/status", "/snapshot=", "/capture=", "/journal", "/undo", "/undo=", "/force" and "/?". What the run
// needs at its end is left in `options`.
StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      TRunOptions& options);
StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists);

extern const wchar_t kUsageText[];

}  // namespace zv
