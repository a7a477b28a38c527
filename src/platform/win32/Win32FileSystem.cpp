/*
 * Does the file and folder work on Win32 wide calls, passing paths through NativePath so that long
 * ones still open. WriteFileAtomic has two routes. A file with one name is replaced by a finished
 * temporary renamed over it, while one with further hard links is rewritten in place by Overwrite,
 * under the backup that WriteInPlace keeps. Handles sit in owning locals, so an early return
 * closes them, but the save closes its temporary by hand because the rename needs it closed.
 */
#include <windows.h>

#include <algorithm>

#include "platform/HostFiles.h"
#include "platform/TempNames.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Win32PlainFile.h"
#include "platform/win32/Win32Replace.h"
#include "platform/win32/Win32WholeFile.h"

namespace zv {
namespace {

// Either separator counts as an ending: `C:/data/` stays as it is, `C:\data` gains a backslash,
// and an empty path becomes a lone backslash.
std::wstring WithTrailingBackslash(std::wstring path) {
  if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) path.push_back(L'\\');
  return path;
}

// Other reparse points (deduplicated or cloud files) are ordinary entries.
bool IsLink(const WIN32_FIND_DATAW& data) {
  // dwReserved0 holds a reparse tag only when the attribute is set, so the attribute is tested
  // first.
  return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK || data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

// The path as the system spells it in full: '/' turned into '\\', "." and
// ".." resolved. Unchanged but for the separators when the call fails.
std::wstring FullPath(const std::wstring& path) {
  // The measuring call counts the terminating zero and the filling call does not: `C:\a` gives 5,
  // then 4. A second result not below the first therefore means the path outgrew the buffer in
  // between.
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD n = size ? GetFullPathNameW(path.c_str(), size, full.data(), nullptr) : 0;
  if (n == 0 || n >= size) {
    full = path;
    std::replace(full.begin(), full.end(), L'/', L'\\');
    return full;
  }
  full.resize(n);
  return full;
}

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(NativePath(path).c_str()); }

// Goes on after a short write from where it stopped. An empty view succeeds without any call to
// WriteFile.
bool WriteAll(HANDLE file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a 32-bit count, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    // Zero bytes written counts as failure, as the loop would otherwise never advance.
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// Rewrites an existing file from its start, keeping the file itself.
bool Overwrite(const std::wstring& path, std::string_view bytes) {
  // Opening already empties the file, so from here on the old contents exist only in the backup
  // WriteInPlace made.
  win::OwnedFile file(
      CreateFileW(NativePath(path).c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && IsDiskFile(file.get()) && WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) && file.reset();
}

}  // namespace

// Paths past the classic MAX_PATH limit need the \\?\ form, which also turns
// off the system's own handling of '/', "." and "..", so the path is made
// full (as the system would) before the prefix goes on.
std::wstring NativePath(const std::wstring& path) {
  // The limit is 260 - 12 = 248, the length at which CreateDirectoryW starts to refuse a plain
  // path. Shorter paths and those already prefixed go through untouched.
  if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0) return path;
  const std::wstring p = FullPath(path);
  // `\\server\share\x` becomes `\\?\UNC\server\share\x`; substr(2) drops the two backslashes that
  // the prefix replaces.
  if (p.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + p.substr(2);
  if (p.size() >= 3 && p[1] == L':' && p[2] == L'\\') return L"\\\\?\\" + p;
  return p;
}

// On any result but kOk the buffer comes back empty, as it is cleared before the open and again
// after a failed read.
ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) {
  return ReadWholeFileInto(path, bytes, [](std::string& buffer, size_t n) { buffer.resize(n); });
}

bool WriteFileAtomic(const std::wstring& path, std::string_view bytes, const WriteFaults* faults) {
  if (IsDevicePath(path)) return false;
  const DWORD oldAttrs = Attributes(path);
  const bool existed = oldAttrs != INVALID_FILE_ATTRIBUTES;
  // Folders and read-only files are refused before a temporary or a backup is made.
  if (existed && (oldAttrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return false;
  // With 100 bytes and failAtByte 40, 40 bytes are written and the later size comparison turns the
  // result to false. A failAtByte at or past the end changes nothing.
  const size_t writable = faults ? std::min(bytes.size(), faults->failAtByte) : bytes.size();
  if (existed && HasOtherNames(path))
    return WriteInPlace(path, TextHash(bytes),
                        [&] { return Overwrite(path, bytes.substr(0, writable)) && writable == bytes.size(); });

  // The temporary lies in the target's own folder, which keeps the rename on one volume; without
  // MOVEFILE_COPY_ALLOWED a move to another would fail.
  const std::wstring temp = TempPathBeside(path);
  const std::wstring nativeTemp = NativePath(temp);
  // CREATE_NEW fails if the name is taken, so a file already there is not overwritten.
  win::OwnedFile file(CreateFileW(nativeTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
  if (!file.valid()) return false;
  // Flushed before the rename, so that the target's name does not come to stand for data still in
  // the cache.
  bool ok = WriteAll(file.get(), bytes.substr(0, writable)) && writable == bytes.size() && FlushFileBuffers(file.get());
  // reset() stands first so that the file is closed even after a failed write. It was opened
  // without sharing, and an open handle would block both the rename and RemoveTemp.
  ok = file.reset() && ok;
  if (ok) {
    ok = !(faults && faults->failReplace) && MoveFileExW(nativeTemp.c_str(), NativePath(path).c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  if (!ok) {
    RemoveTemp(temp);
    return false;
  }
  // The renamed file brings the temporary's attributes, so the old ones, such as hidden, are put
  // back. The result is not checked, as the contents are in place by then.
  if (existed) SetFileAttributesW(NativePath(path).c_str(), oldAttrs);
  return true;
}

bool AppendToFile(const std::wstring& path, std::string_view bytes) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA makes the system put each write at the current end of
  // the file, even when another handle has made it longer. A missing file is created.
  win::OwnedFile file(CreateFileW(NativePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  const bool ok = WriteAll(file.get(), bytes);
  return file.reset() && ok;
}

namespace {

// Keeps one handle open across calls, where AppendToFile opens and closes the file each time.
class OpenAppendedFile : public AppendFile {
 public:
  explicit OpenAppendedFile(win::OwnedFile file) : file_(std::move(file)) {}
  bool Append(std::string_view bytes) override { return WriteAll(file_.get(), bytes); }

 private:
  win::OwnedFile file_;
};

}  // namespace

std::unique_ptr<AppendFile> OpenAppendFile(const std::wstring& path) {
  win::OwnedFile file(CreateFileW(NativePath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return nullptr;
  return std::make_unique<OpenAppendedFile>(std::move(file));
}

// A path whose attributes cannot be read, for whatever reason, counts as absent here and in
// FolderExists.
bool FileExists(const std::wstring& path) {
  const DWORD attrs = Attributes(path);
  return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attrs = Attributes(path);
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

// Only devices answer to names that are no files on a disk.
bool IsPlainFile(const std::wstring& path) { return !IsDevicePath(path) && FileExists(path); }

// nullopt means the folder could not be listed; an empty vector means it was listed and holds
// nothing.
std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  win::OwnedFind find(FindFirstFileW(NativePath(WithTrailingBackslash(folder) + L"*").c_str(), &data));
  std::vector<FolderEntry> entries;
  // An empty drive root has not even "." to list.
  if (!find.valid()) return GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional(entries) : std::nullopt;
  do {
    const std::wstring name = data.cFileName;
    // `continue` in a do-while jumps to the condition, so FindNextFileW still moves on.
    if (name == L"." || name == L"..") continue;
    FolderEntry entry;
    entry.name = name;
    entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isHidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    entry.isReadOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    entry.isLink = IsLink(data);
    entries.push_back(std::move(entry));
  } while (FindNextFileW(find.get(), &data));
  return entries;
}

bool CreateFolder(const std::wstring& path) {
  // CreateDirectoryW fails when the name exists, so a folder already there is turned into success
  // and a file of that name is not. Missing parent folders are not made.
  return CreateDirectoryW(NativePath(path).c_str(), nullptr) || FolderExists(path);
}

bool DeleteFileAt(const std::wstring& path) { return DeleteFileW(NativePath(path).c_str()) != 0; }

std::wstring ProgramFolder() {
  // Room for the longest path Win32 allows, 32767 characters, and its terminator.
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(n);
  // Keeps the last separator: `C:\app\x.exe` gives `C:\app\`. With no separator npos + 1 wraps to
  // 0 and the result is empty.
  return buffer.substr(0, buffer.find_last_of(L"\\/") + 1);
}

std::wstring CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring buffer(size, L'\0');
  const DWORD n = GetCurrentDirectoryW(size, buffer.data());
  buffer.resize(n);
  return WithTrailingBackslash(buffer);
}

}  // namespace zv
