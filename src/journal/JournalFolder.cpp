/*
 * Finds, reads, lists and trims the numbered entries below a root folder. ListEntryIds decides
 * what counts as an entry, and its rising order makes the listing start with the oldest and
 * TrimJournal delete from that end. ReadEntry parses a manifest into a JournalEntryInfo, which
 * FormatJournalEntry turns into text. A root has to end with a separator, because the entry number
 * is appended to it directly.
 */
#include "journal/JournalFolder.h"

#include <algorithm>
#include <set>

#include "foundation/PathUtils.h"
#include "platform/PathKeys.h"

namespace zv {
namespace {

// What the listing says of each kind of change; nullptr: not listed.
struct ListedKind {
  JournalKind kind;
  const wchar_t* text;
};
constexpr ListedKind kListedKinds[] = {
    {JournalKind::kFile, L"changed file"},            {JournalKind::kNewFile, L"new file"},
    {JournalKind::kNewFolder, L"new folder"},         {JournalKind::kGoneFolder, L"removed folder"},
    {JournalKind::kFolderLink, L"removed folder link (cannot be undone)"},
    {JournalKind::kValue, L"registry value"},          {JournalKind::kNewKey, L"new registry key"},
    {JournalKind::kGoneKey, L"deleted registry key"},  {JournalKind::kProcess, L"process (cannot be undone)"},
    {JournalKind::kLost, L"not saved (cannot be undone)"},
};

// What the listing adds to an entry's first line.
std::wstring EntryNote(const JournalEntryInfo& entry) {
  // Comes first because a broken manifest is parsed to no records and would otherwise look merely
  // cut off.
  if (entry.check == ManifestCheck::kBroken) return L"  (damaged: undo refuses it)";
  if (!entry.Complete()) return L"  (cut off before its end)";
  const bool lost = std::any_of(entry.records.begin(), entry.records.end(),
                                [](const JournalRecord& r) { return r.kind == JournalKind::kLost; });
  return lost ? L"  (incomplete: not every change was saved)" : L"";
}

const wchar_t* ListedText(JournalKind kind) {
  for (const ListedKind& row : kListedKinds)
    if (row.kind == kind) return row.text;
  // Reached for the header, after and end records, which FormatJournalEntry then leaves out.
  return nullptr;
}

std::wstring ChangeLine(const JournalRecord& record, const wchar_t* text, bool gone) {
  std::wstring line = L"    ";
  line += gone ? L"deleted file" : text;
  line += L": ";
  line += record.Field(0);
  // For these two the first field alone says too little: a process record may have "started" there
  // and the program in the next.
  if (record.kind == JournalKind::kValue || record.kind == JournalKind::kProcess) line += L" " + record.Field(1);
  return line + L"\n";
}

}  // namespace

bool JournalEntryInfo::Complete() const {
  return std::any_of(records.begin(), records.end(), [](const JournalRecord& r) { return r.kind == JournalKind::kEnd; });
}

std::wstring JournalEntryInfo::HeaderField(JournalKind kind) const {
  for (const JournalRecord& record : records)
    if (record.kind == kind) return record.Field(0);
  return {};
}

std::optional<uint64_t> ParseEntryId(const std::wstring& text) {
  // Eighteen digits always fit a uint64_t, so the loop below cannot overflow; a longer name is no
  // entry.
  if (text.empty() || text.size() > 18) return std::nullopt;
  uint64_t id = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    id = id * 10 + static_cast<uint64_t>(c - L'0');
  }
  return id;
}

std::vector<uint64_t> ListEntryIds(FileSystem& files, const std::wstring& root) {
  std::vector<uint64_t> ids;
  for (const FolderEntry& entry : ListFolder(files, root)) {
    // Links and plain files are passed over even with a number for a name, so they are neither
    // listed nor trimmed.
    const auto id = entry.isFolder && !entry.isLink ? ParseEntryId(entry.name) : std::nullopt;
    if (id) ids.push_back(*id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::wstring EntryFolder(const std::wstring& root, uint64_t id) {
  return IncludeTrailingSeparator(root + std::to_wstring(id));
}

std::optional<JournalEntryInfo> ReadEntry(FileSystem& files, const std::wstring& root, uint64_t id) {
  JournalEntryInfo info;
  info.id = id;
  info.folder = EntryFolder(root, id);
  std::string bytes;
  if (files.ReadWholeFile(info.folder + kManifestName, bytes) != ReadResult::kOk) return std::nullopt;
  ParsedManifest parsed = ParseJournalManifest(bytes);
  info.records = std::move(parsed.records);
  info.check = parsed.check;
  return info;
}

bool ChangeReachesFolder(const std::wstring& folder, const std::wstring& path, bool removes) {
  const std::wstring key = PathKeyOf(path), folderKey = PathKeyOf(folder);
  const auto inside = [](const std::wstring& inner, const std::wstring& outer) {
    // The added slash keeps c:/journal2 from counting as inside c:/journal.
    return inner == outer || inner.starts_with(outer.ends_with(L'/') ? outer : outer + L"/");
  };
  // With the journal at c:/data/journal, removing c:/data reaches it, while a change at c:/data
  // that removes nothing does not.
  return inside(key, folderKey) || (removes && inside(folderKey, key));
}

bool RemoveFolderTree(FileSystem& files, const std::wstring& folder) {
  bool ok = true;
  for (const FolderEntry& entry : ListFolder(files, folder)) {
    const std::wstring path = folder + entry.name;
    if (entry.isFolder && !entry.isLink) {
      // The call stands before "&& ok", so one failure does not stop the rest from being removed.
      ok = RemoveFolderTree(files, IncludeTrailingSeparator(path)) && ok;
      continue;
    }
    if (entry.isReadOnly) files.ClearAttributes(path);
    // A folder link is removed as a link; descending into it would delete files outside this
    // folder.
    ok = (entry.isFolder ? files.RemoveFolderLink(path) : files.DeleteSingleFile(path)) && ok;
  }
  return files.RemoveEmptyFolder(folder) && ok;
}

void TrimJournal(FileSystem& files, const std::wstring& root, int32_t keep) {
  const std::vector<uint64_t> ids = ListEntryIds(files, root);
  const size_t kept = static_cast<size_t>(std::max<int32_t>(keep, 0));
  // Five entries with keep 3 lose the two lowest, at i = 0 and 1. Adding kept to i, not
  // subtracting it from the size, avoids an unsigned wrap when there are fewer entries than that.
  for (size_t i = 0; i + kept < ids.size(); ++i) RemoveFolderTree(files, EntryFolder(root, ids[i]));
}

std::wstring FormatJournalEntry(const JournalEntryInfo& entry) {
  std::wstring text = std::to_wstring(entry.id) + L"  " + entry.HeaderField(JournalKind::kTime) + L"  " +
                      entry.HeaderField(JournalKind::kTitle);
  text += EntryNote(entry) + L"\n";
  // A deleted file has the same kind of record as a changed one; only its after record, near the
  // end of the manifest, tells them apart, so those are gathered first. The lookup needs the path
  // written alike in both.
  std::set<std::wstring> gone;
  for (const JournalRecord& record : entry.records)
    if (record.kind == JournalKind::kAfter && record.Field(1) == kMissingState) gone.insert(record.Field(0));
  for (const JournalRecord& record : entry.records) {
    const bool deleted = record.kind == JournalKind::kFile && gone.contains(record.Field(0));
    if (const wchar_t* listed = ListedText(record.kind)) text += ChangeLine(record, listed, deleted);
  }
  return text;
}

std::wstring FormatJournalListing(FileSystem& files, const std::wstring& root) {
  std::wstring text;
  for (uint64_t id : ListEntryIds(files, root))
    if (const auto entry = ReadEntry(files, root, id)) text += FormatJournalEntry(*entry);
  return text;
}

}  // namespace zv
