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

bool JournalFileSystem::WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  BeforeFileChange(path);
  return inner_.WriteFileAtomic(path, bytes);
}

bool JournalFileSystem::AppendToFile(const std::wstring& path, std::string_view bytes) {
  BeforeFileChange(path);
  return inner_.AppendToFile(path, bytes);
}

bool JournalFileSystem::AppendFileContents(const std::wstring& source, const std::wstring& target,
                                           bool createTarget) {
  BeforeFileChange(target);
  return inner_.AppendFileContents(source, target, createTarget);
}

bool JournalFileSystem::CreateFolder(const std::wstring& path) {
  BeforeFolderCreated(path);
  return inner_.CreateFolder(path);
}

CopyResult JournalFileSystem::CopySingleFile(const std::wstring& source, const std::wstring& target,
                                             bool failIfExists) {
  if (!(failIfExists && inner_.FileExists(target))) BeforeFileChange(target);
  return inner_.CopySingleFile(source, target, failIfExists);
}

bool JournalFileSystem::CreateEmptyFile(const std::wstring& path, bool truncate) {
  if (truncate || !inner_.FileExists(path)) BeforeFileChange(path);
  return inner_.CreateEmptyFile(path, truncate);
}

// The file goes into the entry by a move where the volume allows; the move
// is then the deletion itself.
bool JournalFileSystem::DeleteSingleFile(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (!entry || !inner_.FileExists(path)) return inner_.DeleteSingleFile(path);
  const std::wstring copy = entry->NewSavedCopyPath(path);
  if (copy.empty()) return inner_.DeleteSingleFile(path);
  entry->WatchFile(path);
  if (entry->Append({JournalKind::kFile, {HostSeparators(path), copy}}) && inner_.MoveSingleFile(path, copy)) {
    entry->KnownGone(PathKeyOf(path));
    return true;
  }
  if (inner_.CopySingleFile(path, copy, true) != CopyResult::kCopied && entry->onProblem)
    entry->onProblem(L"Journal: " + path + L" could not be saved; it cannot be undone.");
  return inner_.DeleteSingleFile(path);
}

bool JournalFileSystem::MoveSingleFile(const std::wstring& source, const std::wstring& target) {
  BeforeFileChange(source);
  BeforeFileChange(target);
  return inner_.MoveSingleFile(source, target);
}

bool JournalFileSystem::RemoveEmptyFolder(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (entry && inner_.FolderExists(path)) entry->Append({JournalKind::kGoneFolder, {HostSeparators(path)}});
  return inner_.RemoveEmptyFolder(path);
}

bool JournalFileSystem::RemoveFolderLink(const std::wstring& path) {
  JournalEntry* entry = EntryFor(path);
  if (entry && inner_.FolderExists(path)) entry->Append({JournalKind::kFolderLink, {HostSeparators(path)}});
  return inner_.RemoveFolderLink(path);
}

}  // namespace zv
