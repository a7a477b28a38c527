#pragma once
// The host's files and folders as plain functions: the steps the system file
// system service is made of, one implementation per platform, each behaving
// as the Windows call does (see FileSystem for each contract). Only the
// platform layer and tests of it call these; everything else goes through a
// FileSystem. Paths are the core's wide paths; on Linux every '\' becomes '/'
// before the system sees it.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace zv {

// Where a test makes WriteFileAtomic fail, to see that every failure leaves
// the target as it was.
struct WriteFaults {
  // Writing the data fails once this many bytes are written.
  size_t failAtByte = std::numeric_limits<size_t>::max();
  // Replacing the target with the written file fails.
  bool failReplace = false;
};

ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes);
bool WriteFileAtomic(const std::wstring& path, std::string_view bytes, const WriteFaults* faults = nullptr);
bool AppendToFile(const std::wstring& path, std::string_view bytes);
std::unique_ptr<AppendFile> OpenAppendFile(const std::wstring& path);
bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget);
bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
bool IsPlainFile(const std::wstring& path);
std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder);
bool CreateFolder(const std::wstring& path);
CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists);
bool DeleteSingleFile(const std::wstring& path);
bool MoveSingleFile(const std::wstring& source, const std::wstring& target);
bool RemoveEmptyFolder(const std::wstring& path);
bool RemoveFolderLink(const std::wstring& path);
bool ClearAttributes(const std::wstring& path);
bool CreateEmptyFile(const std::wstring& path, bool truncate);
std::optional<FileIdentity> IdentityOf(const std::wstring& path);
std::optional<int64_t> LastWriteTime(const std::wstring& path);

// How long a run waits for another that holds a file it is to change.
constexpr int kLockWaitMilliseconds = 10000;
// FileSystem::LockForChange, waiting at most `waitMilliseconds`. Linux locks
// the file itself (flock); Windows a lock file beside it that it opens with
// no sharing and that goes when it is closed, as a save replaces the file
// and Windows refuses to replace a file that is open.
std::unique_ptr<FileLock> LockForChange(const std::wstring& path, int waitMilliseconds);

// Deletes a file whatever its attributes (for tests and the platform's own
// stores).
bool DeleteFileAt(const std::wstring& path);

// A system file system whose atomic writes fail as `faults` says (it must
// outlive the result).
std::unique_ptr<FileSystem> NewFaultySystemFileSystem(const WriteFaults& faults);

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
