#pragma once
// The snapshot file: an INI-syntax record of everything "/snapshot" watches
// and the state it found. Beside it, a folder keeps a copy of every file it
// recorded, named by its hash, so that an undo preset can put back what a
// program changed or removed.
//
//   [Snapshot]
//   Created=2026-12-15 14:50 UTC
//   [Ini]       Path=<file>, File=size|time|hash (no such line: the file was missing)
//   [Folder]    Path=<folder>, Exists=1, File=<below>|size|time|hash, Folder=<below>
//   [Registry]  Path=<key>, Exists=1, Key=<below> followed by its value lines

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
