#pragma once
// Text for the user on the standard streams. On Windows the program has no
// console of its own; it writes to the one it was started from, if any.

#include <optional>
#include <string>

namespace zv {

void WriteStdout(const std::wstring& text);
void WriteStderr(const std::wstring& text);

// True when both standard input and standard error are a terminal, so the
// user can be asked a question.
bool IsInteractiveTerminal();
// One line typed by the user (without its line break), or nothing at the end
// of input.
std::optional<std::wstring> ReadStdinLine();

// The line break of text files and console output on this host.
#ifdef _WIN32
inline constexpr const wchar_t* kLineEnd = L"\r\n";
#else
inline constexpr const wchar_t* kLineEnd = L"\n";
#endif

}  // namespace zv
