#pragma once
// What the program's entry needs from the host before the engine runs.

#include <string>
#include <vector>

namespace zv {

// Shows the usage text: a message box on Windows, standard output on Linux.
void ShowUsage(const wchar_t* text);

// Prepares the process for the services (on Windows, COM for the shell verbs
// that COM objects carry out).
void PrepareProcess();

#ifdef _WIN32
// The arguments of the command line the process was started with, without
// the program itself.
std::vector<std::wstring> CommandLineArguments();
#endif

}  // namespace zv
