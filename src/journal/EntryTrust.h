#pragma once
// What undo trusts of an entry before it acts on it: the manifest matches
// the sums written with it, and every line has the fields its kind has,
// each of the form the journal writes (see docs/journal.md).

#include <optional>
#include <string>

#include "journal/JournalFolder.h"

namespace zv {

// Why undo must leave `entry` alone ("does not match its checksum", ...),
// or nothing when it may undo it.
std::optional<std::wstring> EntryDistrust(const JournalEntryInfo& entry);

}  // namespace zv
