// The time from starting zarvo.exe to the first paint of its main window,
// beside the whole run of `zarvo.exe /A` of an empty preset, each counted
// from the call that starts the process. The first ends when the new process
// first waits for input with nothing left to do (WaitForInputIdle): a
// window's first WM_PAINT comes only once no other message is queued, so by
// then the main window has been painted. The window is then ended at once,
// so it writes nothing back. zarvo.exe itself is not changed for this.
//   zarvo_first_paint.exe ZARVO_EXE EMPTY_PRESET [RUNS]   (default 11 runs)
// Prints the median of each in milliseconds.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool HasVisibleWindow(DWORD processId) {
  struct Search {
    DWORD processId;
    bool found;
  } search{processId, false};
  EnumWindows(
      [](HWND hwnd, LPARAM data) {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->processId && IsWindowVisible(hwnd)) s->found = true;
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Starts `commandLine`; waits for the first idle moment (`untilIdle`) or the
// end; returns the milliseconds, or a negative number when it failed.
double TimeRun(std::wstring commandLine, bool untilIdle) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  bool ok = true;
  if (untilIdle) {
    ok = WaitForInputIdle(process.hProcess, 30000) == 0;
  } else {
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (untilIdle) {
    ok = ok && HasVisibleWindow(process.dwProcessId);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ok ? ms : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: zarvo_first_paint ZARVO_EXE EMPTY_PRESET [RUNS]\n", stderr);
    return 2;
  }
  const std::wstring exe = L"\"" + std::wstring(argv[1]) + L"\"";
  const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 11;
  std::vector<double> paint, empty;
  for (int run = 0; run < runs; ++run) {
    const double window = TimeRun(exe, true);
    const double apply = TimeRun(exe + L" /A \"" + argv[2] + L"\"", false);
    if (window < 0 || apply < 0) {
      std::fputs("zarvo.exe did not start, or showed no window\n", stderr);
      return 1;
    }
    paint.push_back(window);
    empty.push_back(apply);
  }
  std::printf("zarvo.exe under Wine, median of %d runs\n", runs);
  std::printf("first paint of the main window  %8.1f ms\n", Median(paint));
  std::printf("/A of an empty preset           %8.1f ms\n", Median(empty));
  return 0;
}
