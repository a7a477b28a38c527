#pragma once
// The folder-tree and single-file operations the file commands are built
// from. Paths are the core's wide paths; folder arguments end with a
// separator. Every result is a success flag.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// Copies every file and sub-folder of `source` into `target`, creating
// `target` and its parents. Without `overwrite` a file already in the target
// is kept and counts as copied; with it, it is replaced. True when every
// entry was copied; `stopOnFailure` ends the copy at the first failed entry.
// The copy never walks into its own target, so a folder copied into one of
// its sub-folders is copied once, and a link back up the tree is not
// followed again.
bool CopyFolderTree(const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool overwrite);

// Replaces every target file that is older than its source, at every level.
// A source file or sub-folder missing from the target is added only with
// `addMissing`. Files left alone count as success.
bool UpdateFolderTree(const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool addMissing);

// Deletes every file and sub-folder of `folder`, then `folder` itself with
// `removeFolder`. `clearAttributes` makes read-only entries deletable first.
// Links are removed, never followed. True when everything went; with
// `stopOnFailure` it stops at the first entry that stays.
bool DeleteFolderTree(const std::wstring& folder, bool clearAttributes, bool stopOnFailure, bool removeFolder);

// Appends every byte of `source` to the end of `target`, which is created
// when missing only with `createTarget`. False when either cannot be opened,
// when both name the same file, or when a read or write fails.
bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget);

// The files (not folders) in the mask's folder whose names match its name
// part, as full paths in listing order. A name without wildcards stands for
// that one file (none when it is missing).
std::vector<std::wstring> MatchingFiles(const std::wstring& mask);

// Deletes every file MatchingFiles gives. Read-only files stay. True when
// every matching file was deleted.
bool DeleteMatchingFiles(const std::wstring& mask);

// Copies one file. When the target's folder is missing, creates it with its
// parents and copies once more.
bool CopyFileMakingPath(const std::wstring& source, const std::wstring& target, bool failIfExists);

// True when both are files and `source` was last written strictly later.
bool IsSourceNewer(const std::wstring& source, const std::wstring& target);

// True when `inner` is the folder `outer` or lies anywhere below it, judged
// by the file system (other spellings and links count).
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer);

// --- The system steps the operations above are made of; one implementation
// per platform, each behaving as the Windows call does.

enum class CopyResult { kCopied, kTargetExists, kPathNotFound, kFailed };

// Copies content, the read-only attribute and the last-write time. Fails,
// touching nothing, when the target exists and `failIfExists` is set
// (kTargetExists), when it is read-only, or when it is the source itself.
// kPathNotFound: the target's folder is missing. A copy that fails half-way
// leaves no new file behind.
CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists);

// Deletes one file or link. A read-only file stays (false).
bool DeleteSingleFile(const std::wstring& path);
bool RemoveEmptyFolder(const std::wstring& path);
// Removes a link to a folder (path without a trailing separator), leaving
// the folder it points to alone.
bool RemoveFolderLink(const std::wstring& path);
// Makes a file or folder deletable: the archive attribute alone on Windows,
// the owner's write permission added on Linux.
bool ClearAttributes(const std::wstring& path);

// "e" and "E" on a file: creates an empty file; an existing one is emptied
// with `truncate` and left alone (false) without.
bool CreateEmptyFile(const std::wstring& path, bool truncate);

// What makes two paths the same file or folder.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::wstring& path);

// The last-write time of a file (nothing for a folder or a missing path), in
// the system's own units: only for comparing.
std::optional<int64_t> LastWriteTime(const std::wstring& path);

}  // namespace zv
