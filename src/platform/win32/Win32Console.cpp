/*
 * Writes text to the standard streams and tells whether input is a terminal. Each use looks up the
 * current handle, so StdoutToStderr can redirect WriteStdout for its lifetime just by swapping the
 * process-wide handle.
 */
#include <windows.h>

#include "platform/Console.h"
#include "platform/Text.h"

namespace zv {
namespace {

// A GUI program has no standard handles unless its parent gave it some (a
// redirection, or Wine's terminal); otherwise it borrows the parent's console.
HANDLE StandardHandle(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h && h != INVALID_HANDLE_VALUE) return h;
  // Tried once per process; the result serves all three streams.
  static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return nullptr;
  const wchar_t* device = which == STD_INPUT_HANDLE ? L"CONIN$" : L"CONOUT$";
  const DWORD access = which == STD_INPUT_HANDLE ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
  h = CreateFileW(device, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  // Stored so that the next GetStdHandle finds it and the device is not opened again.
  SetStdHandle(which, h);
  return h;
}

void WriteHandle(DWORD which, const std::wstring& text) {
  HANDLE h = StandardHandle(which);
  if (!h) return;
  DWORD mode = 0;
  DWORD written = 0;
  // Succeeds only for a console, which takes UTF-16; a file or pipe gets UTF-8 bytes.
  if (GetConsoleMode(h, &mode)) {
    WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string bytes = WideToUtf8(text);
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void WriteStdout(const std::wstring& text) { WriteHandle(STD_OUTPUT_HANDLE, text); }
void WriteStderr(const std::wstring& text) { WriteHandle(STD_ERROR_HANDLE, text); }

bool IsInteractiveTerminal() {
  DWORD mode = 0;
  HANDLE in = StandardHandle(STD_INPUT_HANDLE);
  return in && GetConsoleMode(in, &mode);
}

// Saved as it stands, even when null, so the destructor restores exactly that.
StdoutToStderr::StdoutToStderr() : saved_(reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE))) {
  SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
}

StdoutToStderr::~StdoutToStderr() { SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(saved_)); }

}  // namespace zv
