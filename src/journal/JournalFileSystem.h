#pragma once
// The file system of an application that keeps a journal: before the first
// change of each file or folder it notes in the open entry what puts it
// back. A file's old bytes are copied into the entry; a deleted file is
// moved there instead when it is on the same volume. Without an open entry,
// and for the journal's own folder, every call simply passes through.

#include <functional>

#include "journal/JournalEntry.h"
#include "wrappers/WatchedFileSystem.h"

namespace zv {

class JournalFileSystem : public WatchedFileSystem {
 public:
  // `entry` gives the open entry or nullptr.
  JournalFileSystem(FileSystem& inner, std::function<JournalEntry*()> entry)
      : WatchedFileSystem(inner), entry_(std::move(entry)) {}

 private:
  void BeforeFileChange(const std::wstring& path) override;
  void BeforeFolderCreated(const std::wstring& path) override;
  void BeforeFolderRemoved(const std::wstring& path, bool link) override;
  bool TookDeletedFile(const std::wstring& path) override;

  // The open entry, unless `path` is the journal's own; else nullptr.
  JournalEntry* EntryFor(const std::wstring& path);
  bool IsSavedFile(JournalEntry& entry, const std::wstring& path);
  // Notes the file changed last as it is now, and `path` as the next.
  void NoteChanged(JournalEntry& entry, const std::wstring& path);
  // A copy of the file into the entry, and the line that names it.
  void SaveFile(JournalEntry& entry, const std::wstring& path);
  void NoteNewFile(JournalEntry& entry, const std::wstring& path);

  std::function<JournalEntry*()> entry_;
};

}  // namespace zv
