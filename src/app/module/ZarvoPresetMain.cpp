// zarvo_preset, the Ansible module: Ansible copies it to the host, writes
// the task's options to a file beside it and runs "zarvo_preset ARGS_FILE";
// the one JSON object on standard output is the task's result. What the
// engine itself writes to standard output (a dry run's changes, an undo's
// lines) goes to standard error instead, so that nothing else is there.

#include <string>
#include <vector>

#include "ansible/ModuleResult.h"
#include "ansible/PresetModule.h"
#include "app/SystemServices.h"
#include "foundation/PathUtils.h"
#include "platform/Console.h"
#include "platform/ProcessStart.h"
#include "platform/Text.h"

namespace zv {
namespace {

nlohmann::json Run(const std::vector<std::wstring>& args) {
  HostContext host = HostContext::FromSystem();
  if (args.size() != 1) return FailedResult("usage: zarvo_preset ARGS_FILE (the file of the task's options)");
  const auto parsed = ReadModuleArgs(host.files(), args[0]);
  if (const auto* msg = std::get_if<std::string>(&parsed)) return FailedResult(*msg);
  const ModuleArgs& options = std::get<ModuleArgs>(parsed);
  host.programFolder = IncludeTrailingSeparator(FolderOfPath(ProgramPath(host, options.zarvo)));
  AppContext app(host);
  SystemServices services(app.Host);
  services.ConnectTo(app);
  StdoutToStderr engineOutput;
  return RunPresetModule(app, options, args[0] + L".report.json");
}

int Main(const std::vector<std::wstring>& args) {
  PrepareProcess();
  const nlohmann::json result = Run(args);
  WriteStdout(Utf8ToWide(ResultText(result)));
  return result["failed"].get<bool>() ? 1 : 0;
}

}  // namespace
}  // namespace zv

#ifdef _WIN32
extern "C" int wmain(int argc, wchar_t** argv) { return zv::Main({argv + 1, argv + argc}); }
#else
int main(int argc, char** argv) {
  std::vector<std::wstring> args;
  for (int i = 1; i < argc; ++i) args.push_back(zv::Utf8ToWide(argv[i]));
  return zv::Main(args);
}
#endif
