#pragma once
// The system dialogs that pick a folder or a file.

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

// The open-file dialog with `filter` (pairs of texts, as the system takes
// them) and OFN_ `flags`, no title.
std::optional<std::wstring> PickFile(HWND owner, const wchar_t* filter, DWORD flags);

}  // namespace zv
