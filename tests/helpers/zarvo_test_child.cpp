// A program for the process tests to find, close, terminate and start.
//
//   zarvo_test_child [--record FILE] [--ready FILE] [--ignore-close] [ARGS...]
//
// --record writes every argument after the program name to FILE, one per
// line in UTF-8, before anything else. --ready creates FILE once the program
// is ready to receive a close request. --ignore-close makes it ignore that
// request (WM_CLOSE to its window on Windows, SIGTERM on Linux). It ends by
// itself after a minute, so a failed test leaves nothing running for long.

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

constexpr unsigned kLifetimeSeconds = 60;

struct Options {
  std::string record;
  std::string ready;
  bool ignoreClose = false;
};

FILE* OpenForWriting(const std::string& utf8Path);

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  FILE* file = OpenForWriting(path);
  if (!file) return;
  for (const std::string& line : lines) std::fprintf(file, "%s\n", line.c_str());
  std::fclose(file);
}

Options ReadOptions(const std::vector<std::string>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--ignore-close") options.ignoreClose = true;
    if (i + 1 < args.size() && args[i] == "--record") options.record = args[i + 1];
    if (i + 1 < args.size() && args[i] == "--ready") options.ready = args[i + 1];
  }
  return options;
}

#ifdef _WIN32

bool ignoreClose = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (!ignoreClose) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
    case WM_TIMER:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

FILE* OpenForWriting(const std::string& utf8Path) {
  std::wstring path(utf8Path.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8Path.data(), static_cast<int>(utf8Path.size()), path.data(),
                                    static_cast<int>(path.size()));
  path.resize(static_cast<size_t>(n > 0 ? n : 0));
  return _wfopen(path.c_str(), L"wb");
}

int Run(const Options& options) {
  ignoreClose = options.ignoreClose;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ZarvoTestChild";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Zarvo test child", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                100, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  SetTimer(window, 1, kLifetimeSeconds * 1000, nullptr);
  if (!options.ready.empty()) WriteLines(options.ready, {});
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  const Options options = ReadOptions(args);
  if (!options.record.empty()) WriteLines(options.record, args);
  return Run(options);
}

#else

volatile sig_atomic_t closeRequested = 0;

void OnTerminate(int) { closeRequested = 1; }

FILE* OpenForWriting(const std::string& utf8Path) { return std::fopen(utf8Path.c_str(), "wb"); }

int Run(const Options& options) {
  struct sigaction action {};
  action.sa_handler = options.ignoreClose ? SIG_IGN : OnTerminate;
  sigaction(SIGTERM, &action, nullptr);
  if (!options.ready.empty()) WriteLines(options.ready, {});
  for (unsigned left = kLifetimeSeconds; left > 0 && !closeRequested;) left = sleep(left);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Options options = ReadOptions(args);
  if (!options.record.empty()) WriteLines(options.record, args);
  return Run(options);
}

#endif
