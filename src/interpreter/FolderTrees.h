#pragma once
// The folder-tree and mask operations the file commands are built from,
// made of the file system's single-file steps so that a wrapper of the
// service sees each of them. Paths are the core's wide paths; folder
// arguments end with a separator. Every result is a success flag.

#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace zv {

// Copies every file and sub-folder of `source` into `target`, creating
// `target` and its parents. Without `overwrite` a file already in the target
// is kept and counts as copied; with it, it is replaced. True when every
// entry was copied; `stopOnFailure` ends the copy at the first failed entry.
// The copy never walks into its own target, so a folder copied into one of
// its sub-folders is copied once, and a link back up the tree is not
// followed again.
bool CopyFolderTree(FileSystem& files, const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool overwrite);

// A file of a move's source that stayed because the target already had it.
struct KeptFile {
  std::wstring source;
  std::wstring target;
};

// Moves a folder tree: CopyFolderTree, then, when every entry was copied,
// deletes from `source` what the copy took over (read-only entries too),
// and `source` itself when nothing stayed. Without `overwrite` a file the
// target already had is kept there and its source stays, with the folders
// (and links) that lead to it; each such file is added to `kept`. True when
// the copy was complete; `source` is then moved as far as it could be.
bool MoveFolderTree(FileSystem& files, const std::wstring& source, const std::wstring& target, bool stopOnFailure,
                    bool overwrite, std::vector<KeptFile>& kept);

// Replaces every target file that is older than its source, at every level.
// A source file or sub-folder missing from the target is added only with
// `addMissing`. Files left alone count as success.
bool UpdateFolderTree(FileSystem& files, const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool addMissing);

// Deletes every file and sub-folder of `folder`, then `folder` itself with
// `removeFolder`. `clearAttributes` makes read-only entries deletable first.
// Links are removed, never followed. True when everything went; with
// `stopOnFailure` it stops at the first entry that stays.
bool DeleteFolderTree(FileSystem& files, const std::wstring& folder, bool clearAttributes, bool stopOnFailure, bool removeFolder);

// The files (not folders) in the mask's folder whose names match its name
// part, as full paths in listing order. A name without wildcards stands for
// that one file (none when it is missing).
std::vector<std::wstring> MatchingFiles(FileSystem& files, const std::wstring& mask);

// Deletes every file MatchingFiles gives. Read-only files stay. True when
// every matching file was deleted.
bool DeleteMatchingFiles(FileSystem& files, const std::wstring& mask);

// Copies one file. When the target's folder is missing, creates it with its
// parents and copies once more.
bool CopyFileMakingPath(FileSystem& files, const std::wstring& source, const std::wstring& target, bool failIfExists);

// True when both are files and `source` was last written strictly later.
bool IsSourceNewer(FileSystem& files, const std::wstring& source, const std::wstring& target);

// True when `inner` is the folder `outer` or lies anywhere below it, judged
// by the file system (other spellings and links count).
bool IsSameOrInside(FileSystem& files, const std::wstring& inner, const std::wstring& outer);

}  // namespace zv
