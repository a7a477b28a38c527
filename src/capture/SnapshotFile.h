#pragma once
// The snapshot file: an INI-syntax record of everything "/snapshot" watches
// and the state it found. Beside it, a folder keeps a copy of every file it
// recorded, named by its hash, so that an undo preset can put back what a
// program changed or removed.
//
//   [Snapshot]
//   Created=2026-12-15 14:50 UTC
//   Version=2
//   [Ini]       Path=<file>, File=size|time|hash (no such line: the file was missing)
//   [Folder]    Path=<folder>, Exists=1, File=<below>|size|time|hash, Folder=<below>, Skipped=<below>
//   [Registry]  Path=<key>, Exists=1, Key=<below> followed by its value lines
//
// From version 2 on, the paths and names (Path, File, Folder, Skipped, Key)
// are written with "%", "|", control characters and a blank at either end
// as %XX, so that a name holding a line break stays on its line; on Linux a
// "\" in a file's name too. Files without a Version line (version 1) hold
// them as they are. A "\" that stands as it is in a file path is read as a
// separator on Linux, as the file layer reads it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/WatchState.h"

namespace zv {

struct Snapshot {
  std::wstring created;
  std::vector<Watch> watches;
};

// The folder of copies of the snapshot file `path`.
std::wstring SnapshotStoreFolder(const std::wstring& path);
// Where the copy of the bytes with hash `hash` lies in that folder.
std::wstring StoredCopyPath(const std::wstring& path, const std::wstring& hash);

// The whole file, UTF-8 with a mark and CR LF.
std::string FormatSnapshot(const Snapshot& snapshot);
// Nothing when the bytes hold no [Snapshot] section.
std::optional<Snapshot> ParseSnapshot(std::string_view bytes);


}  // namespace zv
