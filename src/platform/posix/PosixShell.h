#pragma once
// What "hand a file to the shell with a verb" runs on a Linux desktop.

#include <string>
#include <vector>

namespace zv {

// The command (program and arguments) that carries out `verb` on `file`:
// xdg-open for the default verb, "open", "edit" and "explore", lp for
// "print"; empty for a verb with no equivalent ("find"). A file name that
// begins with '-' gets "./" in front, so no tool reads it as an option.
std::vector<std::string> ShellCommandOf(const std::wstring& verb, const std::wstring& file);

}  // namespace zv
