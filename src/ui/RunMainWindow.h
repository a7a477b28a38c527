#pragma once
// The window's entry for main(): no Win32 header, so the program's entry
// stays free of them.

#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "runner/StartUp.h"

namespace zv {

// Start-up without an applying switch on Windows: builds the main window,
// shows it and runs the message loop until it closes.
int RunMainWindow(AppContext& app, const std::vector<std::wstring>& args, TCatalogueLists lists);

}  // namespace zv
