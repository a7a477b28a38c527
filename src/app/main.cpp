// The program's entry on both builds. Everything it does is in the engine;
// this file only connects the engine to the process.

#include <string>
#include <vector>

#include "engine/CatalogueListing.h"
#include "engine/StartUp.h"
#include "platform/Clock.h"
#include "platform/Console.h"

#ifdef _WIN32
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

int Run(const std::vector<std::wstring>& args) {
  AppContext app(HostContext::FromSystem());
  app.Services.clock = &SystemClock();
  TCatalogueLists lists;
  switch (StartUp(app, args, lists)) {
    case StartUpResult::kExit:
      return 0;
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
