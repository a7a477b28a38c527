#pragma once
// Command lines the Windows way, so a started program gets the same
// arguments on every build.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Splits the arguments of a started program's command line (the part after
// the program name) as the Windows C runtime does, which is not how zarvo
// reads its own command line (SplitCommandLine): blanks separate arguments unless quoted;
// 2n backslashes before a quote give n backslashes and the quote opens or
// closes quoting; 2n+1 give n backslashes and a literal quote; inside
// quotes, two quotes give one literal quote; other backslashes stay.
std::vector<std::wstring> SplitWindowsArguments(std::wstring_view parameters);

// The command line a started program receives: the program, one space and
// the parameters. The program is quoted when it holds a blank, so that its
// own path is never split into arguments.
std::wstring BuildCommandLine(const std::wstring& program, const std::wstring& parameters);

}  // namespace zv
