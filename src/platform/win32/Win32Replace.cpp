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

// A backup left by a process that is gone goes once its target is whole;
// otherwise it is the only whole copy the user has.
bool IsStale(const BesideFile& file, const std::wstring& target, const std::wstring& path) {
  if (!IsGone(file.process)) return false;
  if (!file.backup) return true;
  std::string targetBytes, backupBytes;
  return ReadWholeFile(target, targetBytes) == ReadResult::kOk &&
         ReadWholeFile(path, backupBytes) == ReadResult::kOk && TargetIsWhole(file, targetBytes, backupBytes);
}

// The search matches names without letter case, so each name is read with
// the spelling it has on disk.
void RemoveStaleFiles(const std::wstring& target) {
  const std::wstring folder = FolderOf(target);
  const std::wstring stem = BesideStem(std::wstring_view(target).substr(folder.size()));
  WIN32_FIND_DATAW data;
  const win::OwnedFind find(FindFirstFileW(NativePath(folder + stem + L".zv*").c_str(), &data));
  if (!find) return;
  do {
    const std::wstring name = data.cFileName;
    const auto file = name.size() > stem.size() ? ParseBesideName(std::wstring_view(name).substr(stem.size()))
                                                : std::nullopt;
    if (file && IsStale(*file, target, folder + name)) RemoveTemp(folder + name);
  } while (FindNextFileW(find.get(), &data));
}

}  // namespace

std::wstring TempPathBeside(const std::wstring& target) {
  RemoveStaleFiles(target);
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
// The backup is made under a temporary name, so that a copy cut short is
// not taken for a backup.
bool WriteInPlace(const std::wstring& target, std::wstring_view newHash, const std::function<bool()>& write) {
  const std::wstring temp = TempPathBeside(target);
  const std::wstring backup = NativePath(BackupPathOf(temp, newHash));
  const std::wstring native = NativePath(target);
  if (!CopyFileW(native.c_str(), NativePath(temp).c_str(), TRUE) ||
      !MoveFileExW(NativePath(temp).c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH)) {
    RemoveTemp(temp);
    return false;
  }
  const bool written = write();
  if (written || CopyFileW(backup.c_str(), native.c_str(), FALSE)) RemoveTemp(backup);
  return written;
}

}  // namespace zv
