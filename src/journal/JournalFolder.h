#pragma once
// The journal folder: one sub-folder per entry, named by its number, each
// holding a manifest ("manifest.txt", see JournalRecord.h) and the saved
// copies it names. Numbers rise; the highest is the newest entry.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/JournalRecord.h"
#include "platform/FileSystem.h"

namespace zv {

inline constexpr wchar_t kManifestName[] = L"manifest.txt";

struct JournalEntryInfo {
  uint64_t id = 0;
  std::wstring folder;  // ends with a separator
  std::vector<JournalRecord> records;
  ManifestCheck check = ManifestCheck::kUnsealed;
  // The application ran to its end (else it was cut off, and the manifest
  // tells only what was about to change).
  bool Complete() const;
  std::wstring HeaderField(JournalKind kind) const;
};

// The entry numbers in `root`, lowest first.
std::vector<uint64_t> ListEntryIds(FileSystem& files, const std::wstring& root);
// The entry's folder (whether it exists or not).
std::wstring EntryFolder(const std::wstring& root, uint64_t id);
// Reads one entry; nothing when its manifest is missing or unreadable.
std::optional<JournalEntryInfo> ReadEntry(FileSystem& files, const std::wstring& root, uint64_t id);
// "12" -> 12; nothing for anything but decimal digits.
std::optional<uint64_t> ParseEntryId(const std::wstring& text);

// Whether a change at `path` reaches `folder`: `path` is the folder or
// lies in it, or, for a change that removes or empties it (`removes`),
// holds it.
bool ChangeReachesFolder(const std::wstring& folder, const std::wstring& path, bool removes);

// Removes the oldest entries until at most `keep` are left.
void TrimJournal(FileSystem& files, const std::wstring& root, int32_t keep);

// Deletes a folder with everything in it, read-only files included.
bool RemoveFolderTree(FileSystem& files, const std::wstring& folder);

// One entry as the listing shows it: its first line, then one line per
// change.
std::wstring FormatJournalEntry(const JournalEntryInfo& entry);

// The journal as `/journal` prints it: each entry with its number, time,
// what was applied and one line per change, oldest first.
std::wstring FormatJournalListing(FileSystem& files, const std::wstring& root);

}  // namespace zv
