// The program's entry on both builds. Everything it does is in the engine;
// this file only connects the engine to the process.

#include <memory>
#include <string>
#include <vector>

#include "capture/Capture.h"
#include "runner/CatalogueListing.h"
#include "runner/JournalCommands.h"
#include "runner/StartUp.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DialogService.h"
#include "platform/ProcessService.h"
#include "platform/ProcessStart.h"
#include "platform/RegistryService.h"
#include "platform/ShellService.h"

#ifdef _WIN32
#include "ui/RunMainWindow.h"
#endif

namespace zv {
namespace {

// The real services, alive for the whole run.
struct SystemServices {
  explicit SystemServices(const HostContext& host) : registry(NewSystemRegistryService(host)) {}

  std::unique_ptr<RegistryService> registry;
  std::unique_ptr<DialogService> dialogs = NewSystemDialogService();
  std::unique_ptr<ProcessService> processes = NewSystemProcessService();
  std::unique_ptr<ShellService> shell = NewSystemShellService();

  void ConnectTo(AppContext& app) {
    app.Services.clock = &SystemClock();
    app.Services.registry = registry.get();
    app.Services.dialogs = dialogs.get();
    app.Services.processes = processes.get();
    app.Services.shell = shell.get();
  }
};

int Run(const std::vector<std::wstring>& args) {
  AppContext app(HostContext::FromSystem());
  SystemServices services(app.Host);
  services.ConnectTo(app);
  Journal journal(app.Host.files(), app.Services.registry, app.Services.processes, app.Services.shell);
  InstallJournal(app, journal);
  TCatalogueLists lists;
  TRunOptions options;
  const std::vector<Switch> more = CaptureSwitches();
  switch (StartUp(app, args, lists, options, more)) {
    case StartUpResult::kExit:
      return FinishRun(app, options);
    case StartUpResult::kShowUsage:
      ShowUsage(UsageText(CommandLineSwitches(more)).c_str());
      return 0;
    case StartUpResult::kShowCatalogue:
#ifdef _WIN32
      return RunMainWindow(app, args, std::move(lists));
#else
      [[fallthrough]];
#endif
    case StartUpResult::kListCatalogue:
      WriteStdout(FormatCatalogueListing(app, lists));
      return 0;
  }
  return 0;
}

}  // namespace
}  // namespace zv

#ifdef _WIN32
// The entry of a -municode -mwindows program, declared without the Windows
// headers: its instance handles and command line are not used.
extern "C" int __stdcall wWinMain(void*, void*, wchar_t*, int) {
  zv::PrepareProcess();
  std::vector<std::wstring> args = zv::SplitCommandLine(zv::RawCommandLine());
  if (!args.empty()) args.erase(args.begin());
  return zv::Run(args);
}
#else
#include "platform/Text.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> args;
  zv::PrepareProcess();
  for (int i = 1; i < argc; ++i) args.push_back(zv::Utf8ToWide(argv[i]));
  return zv::Run(args);
}
#endif
