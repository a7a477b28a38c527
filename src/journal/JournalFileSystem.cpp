#include "journal/JournalFileSystem.h"

#include "foundation/PathUtils.h"
#include "platform/PathKeys.h"

namespace zv {
namespace {

// A file and a folder of one name are different things to put back (one
// may replace the other), so folders are seen under keys of their own.
std::wstring FolderKey(const std::wstring& path) { return L"folder\n" + PathKeyOf(path); }

}  // namespace

JournalEntry* JournalFileSystem::EntryFor(const std::wstring& path) {
  JournalEntry* entry = entry_();
  return entry && !entry->IsOwnPath(PathKeyOf(path)) ? entry : nullptr;
}

// A file reached through a second name (a symbolic link) is saved under
// the first only: putting it back once puts back both. A save replaces a
// file by a new one, so each file changed is known by the identity it has
// after its change too; a name counts as the same file only while it
// names it (a hard link that a save split off is a file of its own).
bool JournalFileSystem::IsSavedFile(JournalEntry& entry, const std::wstring& path) {
  const auto identity = inner_.IdentityOf(path);
  if (!identity) return false;
  const std::wstring first = entry.PathOfFile(*identity);
  if (!first.empty() && inner_.IdentityOf(first) == identity) return true;
  entry.NoteFile(*identity, path);
  return false;
}

void JournalFileSystem::NoteChanged(JournalEntry& entry, const std::wstring& path) {
  std::wstring& last = entry.LastChanged();
  if (!last.empty())
    if (const auto identity = inner_.IdentityOf(last)) entry.NoteFile(*identity, last);
  last = path;
}

void JournalFileSystem::SaveFile(JournalEntry& entry, const std::wstring& path) {
  const std::wstring copy = entry.NewSavedCopyPath(path);
  if (copy.empty()) return;
  // The copy comes first: a line never names a copy that is not there.
  const std::wstring hash =
      inner_.CopySingleFile(path, copy, true) == CopyResult::kCopied ? entry.CopyHash(copy) : std::wstring();
  if (hash.empty()) return entry.Lost(HostSeparators(path));
  entry.Append({JournalKind::kFile, {HostSeparators(path), copy, hash}});
  entry.WatchFile(path);
}

void JournalFileSystem::NoteNewFile(JournalEntry& entry, const std::wstring& path) {
  if (entry.Append({JournalKind::kNewFile, {HostSeparators(path)}})) entry.WatchFile(path);
}

// A file that is missing although seen before was taken away by this
// application and is made again: undo deletes the new one before it puts
// back the old, which so keeps its own permissions.
void JournalFileSystem::BeforeFileChange(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (!entry || inner_.FolderExists(path)) return;
  NoteChanged(*entry, path);
  const bool exists = inner_.FileExists(path);
  // Nothing can be made in a missing folder: that step fails, and the file
  // is recorded when it is tried again, after the folders made for it.
  const std::wstring folder = FolderOfPath(path);
  if (!exists && !folder.empty() && !inner_.FolderExists(folder)) return;
  const bool first = entry->FirstTime(PathKeyOf(path));
  if (!exists) {
    NoteNewFile(*entry, path);
  } else if (first && !IsSavedFile(*entry, path)) {
    SaveFile(*entry, path);
  }
}

void JournalFileSystem::BeforeFolderCreated(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (entry && entry->FirstTime(FolderKey(path)) && !inner_.FolderExists(path) && !inner_.FileExists(path))
    entry->Append({JournalKind::kNewFolder, {HostSeparators(path)}});
}

// The file goes into the entry by a move where the volume allows; the move
// is then the deletion itself.
bool JournalFileSystem::TookDeletedFile(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  std::string bytes;
  if (!entry || !inner_.FileExists(path) || !entry->FirstTime(PathKeyOf(path))) return false;
  const std::wstring copy = entry->NewSavedCopyPath(path);
  if (copy.empty()) return false;
  if (inner_.ReadWholeFile(path, bytes) != ReadResult::kOk) {
    entry->Lost(HostSeparators(path));
    return false;
  }
  entry->WatchFile(path);
  if (entry->Append({JournalKind::kFile, {HostSeparators(path), copy, HashText(bytes)}}) &&
      inner_.MoveSingleFile(path, copy)) {
    entry->KnownGone(PathKeyOf(path));
    return true;
  }
  if (inner_.CopySingleFile(path, copy, true) != CopyResult::kCopied) entry->Lost(HostSeparators(path));
  return false;
}

void JournalFileSystem::BeforeFolderRemoved(const std::wstring& path, bool link) {
  JournalEntry* entry = EntryFor(path);
  if (entry && entry->FirstTime(FolderKey(path)) && inner_.FolderExists(path))
    entry->Append({link ? JournalKind::kFolderLink : JournalKind::kGoneFolder, {HostSeparators(path)}});
}

}  // namespace zv
