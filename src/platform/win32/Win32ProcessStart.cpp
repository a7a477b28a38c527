/*
 * Shows the usage text, sets up COM as a single-threaded apartment on the calling thread and
 * fetches the unparsed command line.
 */
#include <objbase.h>
#include <windows.h>

#include "platform/ProcessStart.h"

namespace zv {

void ShowUsage(const wchar_t* text) { MessageBoxW(nullptr, text, L"Zarvo", MB_OK | MB_ICONINFORMATION); }

void PrepareProcess() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE); }

std::wstring RawCommandLine() { return GetCommandLineW(); }

}  // namespace zv
