#include <windows.h>

#include <memory>
#include <vector>

#include "platform/HostFiles.h"
#include "platform/TempNames.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Win32PlainFile.h"
#include "platform/win32/Win32Replace.h"

namespace zv {
namespace {

constexpr DWORD kBufferSize = 256 * 1024;

using FileHandle = win::OwnedFile;

FileHandle OpenFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return FileHandle(CreateFileW(NativePath(path).c_str(), access, share, nullptr, disposition, flags, nullptr));
}

bool Valid(const FileHandle& h) { return h.valid(); }

bool WriteAll(HANDLE file, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Writes at the end of the file, holding a lock on the range it adds so that
// readers and writers that lock do not see it half-written.
bool AppendLocked(HANDLE file, const char* data, DWORD size) {
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &end, FILE_END)) return false;
  const bool locked = LockFile(file, end.LowPart, static_cast<DWORD>(end.HighPart), size, 0);
  const bool written = WriteAll(file, data, size);
  if (locked) UnlockFile(file, end.LowPart, static_cast<DWORD>(end.HighPart), size, 0);
  return written;
}

// Not every implementation of the copy call refuses a read-only target, or a
// file copied onto itself, which replacing would empty.
bool MustNotReplace(const std::wstring& source, const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(NativePath(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_READONLY) return true;
  const auto targetId = IdentityOf(target);
  return targetId && targetId == IdentityOf(source);
}

CopyResult CopyFailure(DWORD error) {
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
      return CopyResult::kPathNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return CopyResult::kTargetExists;
    default:
      return CopyResult::kFailed;
  }
}

CopyResult CopyToNewFile(const std::wstring& source, const std::wstring& target, bool failIfExists) {
  if (CopyFileW(NativePath(source).c_str(), NativePath(target).c_str(), failIfExists)) return CopyResult::kCopied;
  return CopyFailure(GetLastError());
}

// An existing target is replaced as a save replaces it, so a copy that fails
// half-way (a full disk) leaves the old file whole.
CopyResult ReplaceByCopy(const std::wstring& source, const std::wstring& target) {
  if (MustNotReplace(source, target)) return CopyResult::kFailed;
  const std::wstring from = NativePath(source);
  const std::wstring to = NativePath(target);
  if (HasOtherNames(target))
    return WriteInPlace(target, kUnknownTextHash, [&] { return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0; })
               ? CopyResult::kCopied
               : CopyResult::kFailed;
  const std::wstring temp = TempPathBeside(target);
  const bool copied = CopyFileW(from.c_str(), NativePath(temp).c_str(), TRUE) &&
                      MoveFileExW(NativePath(temp).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!copied) RemoveTemp(temp);
  return copied ? CopyResult::kCopied : CopyResult::kFailed;
}

}  // namespace

CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) {
  if (IsDevicePath(source) || IsDevicePath(target)) return CopyResult::kFailed;
  if (failIfExists || !FileExists(target)) return CopyToNewFile(source, target, failIfExists);
  return ReplaceByCopy(source, target);
}

bool DeleteSingleFile(const std::wstring& path) { return DeleteFileW(NativePath(path).c_str()) != 0; }

bool MoveSingleFile(const std::wstring& source, const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(NativePath(source).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return false;
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of
  // copying, and without MOVEFILE_REPLACE_EXISTING an existing target stays.
  return MoveFileExW(NativePath(source).c_str(), NativePath(target).c_str(), 0) != 0;
}

bool RemoveEmptyFolder(const std::wstring& path) { return RemoveDirectoryW(NativePath(path).c_str()) != 0; }

bool RemoveFolderLink(const std::wstring& path) { return RemoveDirectoryW(NativePath(path).c_str()) != 0; }

bool ClearAttributes(const std::wstring& path) {
  return SetFileAttributesW(NativePath(path).c_str(), FILE_ATTRIBUTE_ARCHIVE) != 0;
}

bool CreateEmptyFile(const std::wstring& path, bool truncate) {
  if (IsDevicePath(path)) return false;
  const FileHandle file =
      OpenFile(path, GENERIC_WRITE, 0, truncate ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
  return Valid(file);
}

bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) {
  // The source is shared with nobody, so a file appended to itself fails to
  // open a second time instead of growing for ever.
  if (IsDevicePath(source) || IsDevicePath(target)) return false;
  const FileHandle in = OpenFile(source, GENERIC_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (!Valid(in) || !IsDiskFile(in.get())) return false;
  const FileHandle out = OpenFile(target, GENERIC_WRITE, FILE_SHARE_READ, createTarget ? OPEN_ALWAYS : OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL);
  if (!Valid(out) || !IsDiskFile(out.get())) return false;
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(in.get(), buffer.data(), kBufferSize, &read, nullptr)) return false;
    if (read == 0) return true;
    if (!AppendLocked(out.get(), buffer.data(), read)) return false;
  }
}

std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
  // Backup semantics let the call open folders too; no access is asked for.
  const FileHandle h = OpenFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS);
  BY_HANDLE_FILE_INFORMATION info;
  if (!Valid(h) || !GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return FileIdentity{info.dwVolumeSerialNumber, index};
}

// The attributes call reads the time of exactly the path given, where a
// find-first call would read a '?' in it as a wildcard.
std::optional<int64_t> LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(NativePath(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  const uint64_t time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
  return static_cast<int64_t>(time);
}

}  // namespace zv
