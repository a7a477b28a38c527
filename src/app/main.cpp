// The program's entry on both builds. Everything it does is in the engine;
// this file only connects the engine to the process.

#include <memory>
#include <string>
#include <vector>

#include "app/SystemServices.h"
#include "capture/Capture.h"
#include "runner/CatalogueListing.h"
#include "runner/JournalCommands.h"
#include "runner/StartUp.h"
#include "platform/Console.h"
#include "platform/ProcessStart.h"

#ifdef _WIN32
#include "ui/RunMainWindow.h"
#endif

namespace zv {
namespace {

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
