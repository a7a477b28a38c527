#pragma once
// Text for the user on the standard streams. On Windows the program has no
// console of its own; it writes to the one it was started from, if any.

#include <string>

namespace zv {

void WriteStdout(const std::wstring& text);
void WriteStderr(const std::wstring& text);

// True when the user can be asked a question on the terminal (standard
// input and standard error are one).
bool IsInteractiveTerminal();

// The line break of text files and console output on this host.
#ifdef _WIN32
inline constexpr const wchar_t* kLineEnd = L"\r\n";
#else
inline constexpr const wchar_t* kLineEnd = L"\n";
#endif

}  // namespace zv
