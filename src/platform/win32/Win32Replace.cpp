#include "platform/win32/Win32Replace.h"

#include <windows.h>

#include "platform/HostFiles.h"
#include "platform/TempNames.h"
#include "platform/win32/OwnedHandles.h"

namespace zv {
namespace {

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

std::wstring UniqueBeside(const std::wstring& target, std::wstring_view mark) {
  return BesideName(target, mark, GetCurrentProcessId()) + std::to_wstring(GetTickCount64());
}

bool IsGone(uint32_t process) {
  const win::OwnedHandle handle(OpenProcess(SYNCHRONIZE, FALSE, process));
  if (!handle) return GetLastError() == ERROR_INVALID_PARAMETER;
  return WaitForSingleObject(handle.get(), 0) == WAIT_OBJECT_0;
}

// The search matches names without letter case, so each name is read with
// the spelling it has on disk.
void RemoveStaleTemps(const std::wstring& target) {
  const std::wstring folder = FolderOf(target);
  const size_t targetLength = target.size() - folder.size();
  WIN32_FIND_DATAW data;
  const win::OwnedFind find(FindFirstFileW(NativePath(target + std::wstring(kTempMark) + L"*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    const auto process = TempFileProcess(std::wstring_view(name).substr(0, targetLength), name);
    if (process && IsGone(*process)) RemoveTemp(folder + name);
  } while (FindNextFileW(find.get(), &data));
}

}  // namespace

std::wstring TempPathBeside(const std::wstring& target) {
  RemoveStaleTemps(target);
  return UniqueBeside(target, kTempMark);
}

void RemoveTemp(const std::wstring& temp) {
  const std::wstring native = NativePath(temp);
  SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(native.c_str());
}

bool HasOtherNames(const std::wstring& path) {
  const win::OwnedFile file(CreateFileW(NativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  return file && GetFileInformationByHandle(file.get(), &info) && info.nNumberOfLinks > 1;
}

// Copying onto an existing file rewrites that file, so the backup goes back
// without splitting the names either.
bool WriteInPlace(const std::wstring& target, const std::function<bool()>& write) {
  const std::wstring backup = NativePath(UniqueBeside(target, kBackupMark));
  const std::wstring native = NativePath(target);
  if (!CopyFileW(native.c_str(), backup.c_str(), TRUE)) {
    RemoveTemp(backup);
    return false;
  }
  const bool written = write();
  if (written || CopyFileW(backup.c_str(), native.c_str(), FALSE)) RemoveTemp(backup);
  return written;
}

}  // namespace zv
