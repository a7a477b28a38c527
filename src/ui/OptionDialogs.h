#pragma once
// The two system dialogs of the Options page.

#include <windows.h>

#include <optional>
#include <string>

namespace zv {

// The system's folder browser with a status line and no title, opened at
// `start`. Nothing when the user cancels.
std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& start);

// The open-file dialog for a program: " (*.exe)" files only, file and path
// must exist, the read-only box shown and ticked, no title.
std::optional<std::wstring> PickProgramFile(HWND owner);

}  // namespace zv
