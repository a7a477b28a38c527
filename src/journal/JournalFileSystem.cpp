#include "journal/JournalFileSystem.h"

#include "platform/PathKeys.h"

namespace zv {

JournalEntry* JournalFileSystem::EntryFor(const std::wstring& path) {
  JournalEntry* entry = entry_();
  if (!entry) return nullptr;
  const std::wstring key = PathKeyOf(path);
  return entry->IsOwnPath(key) || !entry->FirstTime(key) ? nullptr : entry;
}

void JournalFileSystem::SaveFile(JournalEntry& entry, const std::wstring& path) {
  const std::wstring copy = entry.NewSavedCopyPath(path);
  if (copy.empty()) return;
  // The copy comes first: a line never names a copy that is not there.
  if (inner_.CopySingleFile(path, copy, true) != CopyResult::kCopied) {
    if (entry.onProblem) entry.onProblem(L"Journal: " + path + L" could not be saved; it cannot be undone.");
    return;
  }
  entry.Append({JournalKind::kFile, {HostSeparators(path), copy}});
  entry.WatchFile(path);
}

void JournalFileSystem::BeforeFileChange(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (!entry || inner_.FolderExists(path)) return;
  if (inner_.FileExists(path)) {
    SaveFile(*entry, path);
  } else if (entry->Append({JournalKind::kNewFile, {HostSeparators(path)}})) {
    entry->WatchFile(path);
  }
}

void JournalFileSystem::BeforeFolderCreated(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (entry && !inner_.FolderExists(path) && !inner_.FileExists(path))
    entry->Append({JournalKind::kNewFolder, {HostSeparators(path)}});
}

// The file goes into the entry by a move where the volume allows; the move
// is then the deletion itself.
bool JournalFileSystem::TookDeletedFile(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (!entry || !inner_.FileExists(path)) return false;
  const std::wstring copy = entry->NewSavedCopyPath(path);
  if (copy.empty()) return false;
  entry->WatchFile(path);
  if (entry->Append({JournalKind::kFile, {HostSeparators(path), copy}}) && inner_.MoveSingleFile(path, copy)) {
    entry->KnownGone(PathKeyOf(path));
    return true;
  }
  if (inner_.CopySingleFile(path, copy, true) != CopyResult::kCopied && entry->onProblem)
    entry->onProblem(L"Journal: " + path + L" could not be saved; it cannot be undone.");
  return false;
}

void JournalFileSystem::BeforeFolderRemoved(const std::wstring& path, bool link) {
  JournalEntry* entry = EntryFor(path);
  if (entry && inner_.FolderExists(path))
    entry->Append({link ? JournalKind::kFolderLink : JournalKind::kGoneFolder, {HostSeparators(path)}});
}

}  // namespace zv
