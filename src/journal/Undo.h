#pragma once
// Puts back what one journal entry recorded, newest change first.

#include <functional>
#include <string>
#include <vector>

#include "journal/JournalFolder.h"
#include "platform/FileSystem.h"
#include "platform/RegistryService.h"

namespace zv {

struct UndoResult {
  int restored = 0;  // things put back
  int left = 0;      // things left as they are: changed since, not undoable, failed
  bool refused = false;  // the entry is not one undo trusts: nothing was done
};

// Undoes `entry` through `files` and `registry` (the journal's own wrappers
// in a real run, so the undo is journaled itself; an overlay in a dry run).
// A file whose state differs from the one the application left (noted at
// its end) was changed since: it is left and reported, unless `force`. A
// folder or key the application made that is no longer empty is left.
// Every step is told to `report` as one line. An entry that EntryDistrust
// finds fault with is refused whole, with or without `force`.
UndoResult UndoEntry(const JournalEntryInfo& entry, FileSystem& files, RegistryService* registry, bool force,
                     const std::function<void(const std::wstring&)>& report);

// The paths of `entry` that were changed since it was applied: their state
// differs from the one noted at its end, so an undo without `force` leaves
// them. In the order the entry noted them.
std::vector<std::wstring> PathsChangedSince(const JournalEntryInfo& entry, FileSystem& files);

}  // namespace zv
