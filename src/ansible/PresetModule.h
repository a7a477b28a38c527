#pragma once
// The module's run: the options become the command line the program would
// be given ("/dry" in check mode, "/report=", "/strict", "/a" or "/A", or
// "/undo=ID" for state: undone), run in-process on `app`'s services, and
// the report it writes becomes the task's result.

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "ansible/ModuleArgs.h"
#include "interpreter/AppContext.h"

namespace zv {

// The options of the arguments file at `argsPath`, or why there are none.
std::variant<ModuleArgs, std::string> ReadModuleArgs(FileSystem& files, const std::wstring& argsPath);

// The program the "zarvo" option names: a bare name is looked for along
// PATH, as a command would be; other paths are taken from the current
// folder. Its folder is the program folder of the run (Config.ini, the
// catalogue, on Linux the registry).
std::wstring ProgramPath(const HostContext& host, const std::wstring& zarvo);

// Runs the task on `app`, whose program folder and services are set. The
// report is written to `reportPath` and removed again.
nlohmann::json RunPresetModule(AppContext& app, const ModuleArgs& args, const std::wstring& reportPath);

}  // namespace zv
