// How soon zarvo.exe's main window can be used, beside the whole run of
// another command line (`zarvo.exe /A` of an empty preset: the cost of a
// process; or a program that reads every preset once: the floor of a big
// catalogue), each counted from the call that starts the process:
// - answers: a visible window of the process takes a message sent to it, so
//   it is drawn and the user's clicks and keys are handled from then on;
// - longest stall: the longest a message then waited, probed every 50 ms for
//   5 s, while the applied-state marks are checked on their thread;
// - idle: the process first waits for input with nothing left to do
//   (WaitForInputIdle), which under Wine only comes once that check ended.
// The window is then ended at once, so it writes nothing back. zarvo.exe
// itself is not changed for this.
//   zarvo_first_paint.exe ZARVO_EXE BESIDE_COMMAND_LINE [RUNS]   (default 11 runs)
// Prints the median of each in milliseconds.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiming.h"

namespace {

using zv::bench::Clock;
using zv::bench::Median;
using zv::bench::MillisecondsSince;

// A visible top-level window of the process, or null.
HWND VisibleWindowOf(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search{processId, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM data) {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->processId && IsWindowVisible(hwnd)) s->found = hwnd;
        return s->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}


// Milliseconds until the window's thread takes a message sent to it.
double AnswerTime(HWND window) {
  const auto start = Clock::now();
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &result)) return -1;
  return MillisecondsSince(start);
}

bool Start(std::wstring& commandLine, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process) != 0;
}

struct WindowTimes {
  double answers = -1;  // a visible window takes a message: the user can use it
  double longestStall = -1;  // the longest wait of a message in the 5 s after
  double idle = -1;  // nothing left to do, work on other threads included
};

// Starts `commandLine` and times its main window; ends the process, which
// so writes nothing back.
WindowTimes TimeWindow(std::wstring commandLine) {
  PROCESS_INFORMATION process{};
  WindowTimes times;
  const auto start = Clock::now();
  if (!Start(commandLine, process)) return times;
  HWND window = nullptr;
  while (!window && MillisecondsSince(start) < 120000 && WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT)
    window = VisibleWindowOf(process.dwProcessId);
  if (window && AnswerTime(window) >= 0) {
    times.answers = MillisecondsSince(start);
    const auto probing = Clock::now();
    times.longestStall = 0;
    while (MillisecondsSince(probing) < 5000) {
      times.longestStall = std::max(times.longestStall, AnswerTime(window));
      Sleep(50);
    }
    if (WaitForInputIdle(process.hProcess, 120000) == 0) times.idle = MillisecondsSince(start);
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return times;
}

// Starts `commandLine` and waits for its end; the milliseconds, or -1.
double TimeRun(std::wstring commandLine) {
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  if (!Start(commandLine, process)) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  const double ms = MillisecondsSince(start);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: zarvo_first_paint ZARVO_EXE BESIDE_COMMAND_LINE [RUNS]\n", stderr);
    return 2;
  }
  const std::wstring exe = L"\"" + std::wstring(argv[1]) + L"\"";
  const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 11;
  const std::wstring beside = argv[2];
  std::vector<double> answers, stalls, idles, besides;
  for (int run = 0; run < runs; ++run) {
    const WindowTimes window = TimeWindow(exe);
    const double other = TimeRun(beside);
    if (window.answers < 0 || other < 0) {
      std::fputs("zarvo.exe did not start or showed no window, or the other program did not start\n", stderr);
      return 1;
    }
    answers.push_back(window.answers);
    stalls.push_back(window.longestStall);
    idles.push_back(window.idle);
    besides.push_back(other);
  }
  std::printf("zarvo.exe under Wine, median of %d runs\n", runs);
  std::printf("main window answers             %8.1f ms\n", Median(answers));
  std::printf("  longest stall in the 5 s after %8.1f ms\n", Median(stalls));
  std::printf("  idle (nothing left to do)      %8.1f ms\n", Median(idles));
  std::printf("%ls\n  start to end                   %8.1f ms\n", beside.c_str(), Median(besides));
  return 0;
}
