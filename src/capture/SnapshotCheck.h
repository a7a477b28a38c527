#pragma once
// What a capture checks before it trusts a snapshot: the presets it writes
// delete and copy files named by the snapshot and put back the bytes of its
// copies, so a snapshot edited by hand or damaged must not make them act
// outside what was watched, nor put back bytes it never recorded.

#include <optional>
#include <string>
#include <vector>

#include "capture/SnapshotFile.h"
#include "platform/FileSystem.h"

namespace zv {

// Why the snapshot cannot be trusted, or nothing: a watched path that is not
// whole and absolute (or no registry key), an entry that does not lie inside
// its watched folder or key ("..", an empty or absolute part), a hash that
// is not 16 hexadecimal digits.
std::optional<std::wstring> SnapshotFault(const Snapshot& snapshot);

// Reads the copy of every file the snapshot recorded (once per hash) and
// gives a line for each copy that is missing or whose bytes do not have the
// recorded hash and size.
std::vector<std::wstring> DamagedCopies(FileSystem& files, const std::wstring& snapshotPath,
                                        const Snapshot& snapshot);

}  // namespace zv
