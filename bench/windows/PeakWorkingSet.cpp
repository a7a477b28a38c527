// Starts a program, waits for it, and prints the peak working set of its
// process in KiB: the Windows counterpart of /usr/bin/time -f %M.
//   PeakWorkingSet.exe PROGRAM [ARGS...]
// Arguments are passed on as they are, each in double quotes.

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: PeakWorkingSet PROGRAM [ARGS...]\n");
    return 2;
  }
  std::wstring commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  // Read while the program runs too: Wine forgets the counters of a
  // process that has ended.
  size_t peak = 0;
  bool known = false;
  for (bool running = true; running;) {
    running = WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
      known = true;
      if (counters.PeakWorkingSetSize > peak) peak = counters.PeakWorkingSetSize;
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!known) {
    std::fwprintf(stderr, L"no memory counters (error %lu)\n", GetLastError());
    return 1;
  }
  std::printf("%zu\n", peak / 1024);
  return 0;
}
