#pragma once
// The program's start: settings, the command line, and what to do next.

#include <string>
#include <vector>

#include "config/Catalogue.h"
#include "interpreter/AppContext.h"
#include "runner/RunOptions.h"
#include "runner/Switches.h"

namespace zv {

// Splits a raw Windows command line: runs of characters below code 33
// separate arguments, a double quote opens a stretch that a second one
// closes, and quotes around a whole argument are removed.
std::vector<std::wstring> SplitCommandLine(const std::wstring& raw);

// Loads MainSettings and the language they name into `app` and walks `args` (the arguments after the
// program itself) with the switches of CommandLineSwitches(more). What the run needs at its end is
// left in `options`.
StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      TRunOptions& options, const std::vector<Switch>& more = {});
StartUpResult StartUp(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists& lists,
                      const std::vector<Switch>& more = {});

// The runner's switches with `more` (those of the layers above it) among
// them, in the order of the usage text.
std::vector<Switch> CommandLineSwitches(const std::vector<Switch>& more = {});

// A file the program itself reads or writes (the log, the report, a
// snapshot) named on the command line: resolved against the current folder,
// and written to the real file system even in a dry run.
std::wstring CommandLinePath(const AppContext& app, std::wstring path);

}  // namespace zv
