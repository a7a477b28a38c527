#pragma once
// The file system of an application that keeps a journal: before the first
// change of each file or folder it notes in the open entry what puts it
// back. A file's old bytes are copied into the entry; a deleted file is
// moved there instead when it is on the same volume. Without an open entry,
// and for the journal's own folder, every call simply passes through.

#include <functional>

#include "journal/JournalEntry.h"
#include "platform/FileSystemWrapper.h"

namespace zv {

class JournalFileSystem : public FileSystemWrapper {
 public:
  // `entry` gives the open entry or nullptr.
  JournalFileSystem(FileSystem& inner, std::function<JournalEntry*()> entry)
      : FileSystemWrapper(inner), entry_(std::move(entry)) {}

  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override;
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override;
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override;
  bool CreateFolder(const std::wstring& path) override;
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override;
  bool DeleteSingleFile(const std::wstring& path) override;
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;
  bool RemoveFolderLink(const std::wstring& path) override;
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override;

 private:
  // The open entry when `path` is to be recorded now, else nullptr.
  JournalEntry* EntryFor(const std::wstring& path);
  // Before a file is written, replaced or emptied.
  void BeforeFileChange(const std::wstring& path);
  void BeforeFolderCreated(const std::wstring& path);
  // A copy of the file into the entry, and the line that names it.
  void SaveFile(JournalEntry& entry, const std::wstring& path);

  std::function<JournalEntry*()> entry_;
};

}  // namespace zv
