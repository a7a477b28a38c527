#include <objbase.h>
#include <windows.h>

#include "platform/CommandLine.h"
#include "platform/ProcessStart.h"

namespace zv {

void ShowUsage(const wchar_t* text) { MessageBoxW(nullptr, text, L"Zarvo", MB_OK | MB_ICONINFORMATION); }

void PrepareProcess() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }

std::vector<std::wstring> CommandLineArguments() {
  std::vector<std::wstring> args = SplitCommandLine(GetCommandLineW());
  if (!args.empty()) args.erase(args.begin());
  return args;
}

}  // namespace zv
