#pragma once
// What the program's entry needs from the host before the engine runs.

#include <string>

namespace zv {

// Shows the usage text: a message box on Windows, standard output on Linux.
void ShowUsage(const wchar_t* text);

// Prepares the process for the services (on Windows, COM for the shell verbs
// that COM objects carry out).
void PrepareProcess();

#ifdef _WIN32
// The whole command line the process was started with, the program first.
std::wstring RawCommandLine();
#endif

}  // namespace zv
