#pragma once
// Text for the user on the standard streams. On Windows the program has no
// console of its own; it writes to the one it was started from, if any.

#include <cstdint>
#include <string>

namespace zv {

void WriteStdout(const std::wstring& text);
void WriteStderr(const std::wstring& text);

// True when the user can be asked a question on the terminal (standard
// input and standard error are one).
bool IsInteractiveTerminal();

// While one lives, what is written to standard output goes to standard
// error, so that a program whose own output must stand alone there (a JSON
// result) keeps the engine's lines apart.
class StdoutToStderr {
 public:
  StdoutToStderr();
  ~StdoutToStderr();
  StdoutToStderr(const StdoutToStderr&) = delete;
  StdoutToStderr& operator=(const StdoutToStderr&) = delete;

 private:
  intptr_t saved_;  // standard output's handle (Windows) or descriptor
};

// The line break of text files and console output on this host.
#ifdef _WIN32
inline constexpr const wchar_t* kLineEnd = L"\r\n";
#else
inline constexpr const wchar_t* kLineEnd = L"\n";
#endif

}  // namespace zv
