#pragma once
// Files and folders of the host. Paths are the core's wide paths; on Linux
// every '\' becomes '/' before the system sees it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class ReadResult { kOk, kMissing, kUnreadable };

// Reads the whole file. kMissing when no file is there (or a folder is),
// kUnreadable when it exists but cannot be opened or read; `bytes` is then empty.
ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes);

// Writes `bytes` to a temporary file beside `path` and then replaces `path`
// with it, keeping the old file's attributes. Returns false, with `path`
// untouched and no temporary file left, when any step fails.
bool WriteFileAtomic(const std::wstring& path, std::string_view bytes);

// Appends `bytes` at the end of the file, creating it when missing.
bool AppendToFile(const std::wstring& path, std::string_view bytes);

// Present and not a folder / present and a folder.
bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);

struct FolderEntry {
  std::wstring name;  // the name alone, no folder
  bool isFolder = false;
  bool isHidden = false;
  bool isReadOnly = false;
  bool isLink = false;  // a symbolic link or junction; isFolder tells what it points to
};

// The entries of `folder`, without "." and "..". Linux sorts them by a
// case-insensitive name comparison, as NTFS lists them; Windows keeps the
// system's order.
std::vector<FolderEntry> ListFolder(const std::wstring& folder);
// The same listing, or nothing when the folder cannot be opened (so an
// unreadable folder is not mistaken for an empty one).
std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder);

// Creates one folder; true when it exists afterwards.
bool CreateFolder(const std::wstring& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolderPath(const std::wstring& path);
bool DeleteFileAt(const std::wstring& path);

// The folder of the running executable and the working folder, each ending
// with a separator.
std::wstring ProgramFolder();
std::wstring CurrentFolder();

// The host spelling of a core path (on Linux: UTF-8 with '/' separators).
#ifdef _WIN32
std::wstring NativePath(const std::wstring& path);
#else
std::string NativePath(const std::wstring& path);
#endif

}  // namespace zv
