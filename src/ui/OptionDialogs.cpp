/*
 * Shows the shell's folder browser and the common open-file dialog, turning a choice into a path
 * text and a cancel or failure into an empty optional.
 */
#include "ui/OptionDialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

namespace zv {
namespace {

// The browser calls this with the `lParam` of BROWSEINFOW as the last argument. The start folder
// can be selected only once the dialog is initialized; TRUE says that it is a path text, not an
// item list.
int CALLBACK SelectStartFolder(HWND dialog, UINT msg, LPARAM, LPARAM start) {
  if (msg == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& start) {
  wchar_t display[MAX_PATH] = L"";
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = display;
  info.ulFlags = BIF_STATUSTEXT | BIF_RETURNONLYFSDIRS;
  info.lpfn = SelectStartFolder;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return std::nullopt;
  std::vector<wchar_t> path(32768, L'\0');
  const bool named = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
  // The item list belongs to the caller and is freed before either return.
  CoTaskMemFree(chosen);
  if (!named) return std::nullopt;
  return std::wstring(path.data());
}

std::optional<std::wstring> PickProgramFile(HWND owner) {
  static const wchar_t kFilter[] = L" (*.exe)\0*.exe\0";
  return PickFile(owner, kFilter, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_READONLY);
}

std::optional<std::wstring> PickFile(HWND owner, const wchar_t* filter, DWORD flags) {
  // The leading null also tells the dialog that there is no initial file name.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW info{};
  info.lStructSize = sizeof(info);
  info.hwndOwner = owner;
  info.lpstrFilter = filter;
  info.lpstrFile = file.data();
  info.nMaxFile = static_cast<DWORD>(file.size());
  info.Flags = flags;
  if (!GetOpenFileNameW(&info)) return std::nullopt;
  return std::wstring(file.data());
}

}  // namespace zv
