// The program's entry on both builds. Everything it does is in the engine;
// this file only connects the engine to the process.

#include <memory>
#include <string>
#include <vector>

#include "engine/CatalogueListing.h"
#include "engine/StartUp.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DialogService.h"
#include "platform/ProcessService.h"
#include "platform/RegistryService.h"
#include "platform/ShellService.h"

#ifdef _WIN32
#include <objbase.h>
#include <windows.h>
#endif

namespace zv {
namespace {

void ShowUsage() {
#ifdef _WIN32
  MessageBoxW(nullptr, kUsageText, L"Zarvo", MB_OK | MB_ICONINFORMATION);
#else
  WriteStdout(kUsageText);
#endif
}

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
  TCatalogueLists lists;
  TRunOptions options;
  switch (StartUp(app, args, lists, options)) {
    case StartUpResult::kExit:
      return FinishRun(app, options);
    case StartUpResult::kShowUsage:
      ShowUsage();
      return 0;
    case StartUpResult::kShowCatalogue:
      WriteStdout(FormatCatalogueListing(app, lists));
      return 0;
  }
  return 0;
}

}  // namespace
}  // namespace zv

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Some shell verbs are carried out by COM objects.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::vector<std::wstring> args = zv::SplitCommandLine(GetCommandLineW());
  if (!args.empty()) args.erase(args.begin());
  return zv::Run(args);
}
#else
#include "platform/Text.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> args;
  for (int i = 1; i < argc; ++i) args.push_back(zv::Utf8ToWide(argv[i]));
  return zv::Run(args);
}
#endif
