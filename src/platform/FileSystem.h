#pragma once
// The file system as the engine sees it: every read, write and change of a
// file or folder is one call of this service. The host's own is
// SystemFileSystem(); tests and fuzzing use an in-memory one, and wrappers
// (fault injection, a dry run, a journal) sit in front of either and see
// every single-file step. Paths are the core's wide paths.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TLargeBuffer;

enum class ReadResult { kOk, kMissing, kUnreadable };

enum class CopyResult { kCopied, kTargetExists, kPathNotFound, kFailed };

struct FolderEntry {
  std::wstring name;  // the name alone, no folder
  bool isFolder = false;
  bool isHidden = false;
  bool isReadOnly = false;
  bool isLink = false;  // a symbolic link or junction; isFolder tells what it points to
  bool operator==(const FolderEntry&) const = default;
};

// Held by a run from loading a file to saving it, so that another run that
// changes the file waits instead of writing over this one's change.
// Released when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// What makes two paths the same file or folder.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file kept open for appending. Each Append reaches the system before it
// returns (not the disk: a crash of the program loses nothing, a power cut
// may).
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  virtual bool Append(std::string_view bytes) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads the whole file. kMissing when no file is there (or a folder is),
  // kUnreadable when it exists but cannot be opened or read; `bytes` is then
  // empty.
  virtual ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) = 0;
  // The same read into memory of its own, for large documents (the system
  // file system gives big files pages apart); by default through
  // ReadWholeFile.
  virtual ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes);
  // Writes `bytes` to a temporary file beside `path` and then replaces `path`
  // with it, keeping the old file's attributes. Returns false, with `path`
  // untouched and no temporary file left, when any step fails.
  virtual bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) = 0;
  // Appends `bytes` at the end of the file, creating it when missing.
  virtual bool AppendToFile(const std::wstring& path, std::string_view bytes) = 0;
  // Opens `path` for many appends, creating it when missing; nothing when
  // it cannot be opened. By default each Append is an AppendToFile.
  virtual std::unique_ptr<AppendFile> OpenAppendFile(const std::wstring& path);
  // Appends every byte of `source` to the end of `target`, which is created
  // when missing only with `createTarget`. False when either cannot be
  // opened, when both name the same file, or when a read or write fails.
  virtual bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) = 0;

  // Present and not a folder / present and a folder.
  virtual bool FileExists(const std::wstring& path) = 0;
  virtual bool FolderExists(const std::wstring& path) = 0;
  // Present and a plain file (or a link to one), which is all a command may
  // read or write: not a device, FIFO, socket or folder.
  virtual bool IsPlainFile(const std::wstring& path) = 0;
  // The entries of `folder`, without "." and "..", or nothing when the
  // folder cannot be opened (so an unreadable folder is not mistaken for an
  // empty one). Linux sorts them by a case-insensitive name comparison, as
  // NTFS lists them; Windows keeps the system's order.
  virtual std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) = 0;

  // Creates one folder; true when it exists afterwards.
  virtual bool CreateFolder(const std::wstring& path) = 0;
  // Copies content, the read-only attribute and the last-write time. Fails,
  // touching nothing, when the target exists and `failIfExists` is set
  // (kTargetExists), when it is read-only, or when it is the source itself.
  // kPathNotFound: the target's folder is missing. A copy that fails
  // half-way leaves no new file behind.
  virtual CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) = 0;
  // Deletes one file or link. A read-only file stays (false).
  virtual bool DeleteSingleFile(const std::wstring& path) = 0;
  // Gives one file or link the name `target` on the same volume without
  // copying its bytes. False, touching nothing, when the target exists, the
  // volumes differ, the file is read-only (it could not be deleted either)
  // or the file system cannot rename; the caller then copies.
  virtual bool MoveSingleFile(const std::wstring& source, const std::wstring& target);
  virtual bool RemoveEmptyFolder(const std::wstring& path) = 0;
  // Removes a link to a folder (path without a trailing separator), leaving
  // the folder it points to alone.
  virtual bool RemoveFolderLink(const std::wstring& path) = 0;
  // Makes a file or folder deletable: the archive attribute alone on
  // Windows, the owner's write permission added on Linux.
  virtual bool ClearAttributes(const std::wstring& path) = 0;
  // Creates an empty file; an existing one is emptied with `truncate` and
  // left alone (false) without.
  virtual bool CreateEmptyFile(const std::wstring& path, bool truncate) = 0;

  // What makes the path's file or folder itself; nothing when it is missing.
  virtual std::optional<FileIdentity> IdentityOf(const std::wstring& path) = 0;
  // The last-write time of a file (nothing for a folder or a missing path),
  // in the file system's own units: only for comparing.
  virtual std::optional<int64_t> LastWriteTime(const std::wstring& path) = 0;

  // Locks the file at `path` against other processes that lock it to change
  // it, until the result is destroyed; they wait a bounded time for it.
  // Nothing when that wait ran out here. A missing file or one that cannot
  // be opened gives a lock holding nothing, as every lock does by default.
  // Locks of one process on one file nest.
  virtual std::unique_ptr<FileLock> LockForChange(const std::wstring& path);
};

// The host's file system, one for the whole process.
FileSystem& SystemFileSystem();

// The order NTFS lists names in: without letter case, exact case breaking ties.
bool ListsBefore(const FolderEntry& a, const FolderEntry& b);

// The listing of TryListFolder, empty when the folder cannot be opened.
std::vector<FolderEntry> ListFolder(FileSystem& files, const std::wstring& folder);

// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolderPath(FileSystem& files, const std::wstring& path);

}  // namespace zv
