#pragma once
// A file system held in memory, for tests and fuzzing: files with their
// bytes, read-only flag and write time, and folders. It keeps the rules of
// the host's file system that the engine relies on (a file needs its folder,
// read-only files are neither written nor deleted, copies keep the write
// time, listings come sorted without letter case) and never touches the disk.
// Names are compared without letter case on Windows, exactly on Linux; '\'
// and '/' both separate. A path whose parent is a root ("/", "C:") always has
// its folder. There are no links.

#include <map>
#include <string>

#include "platform/FileSystem.h"

namespace zv {

class MemoryFileSystem : public FileSystem {
 public:
  // Makes the file (and its missing folders) with `bytes`; for setting up.
  void PutFile(const std::wstring& path, std::string_view bytes, bool readOnly = false);
  // The bytes of a file, or nothing.
  std::optional<std::string> FileBytes(const std::wstring& path) const;

  ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) override;
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override;
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override;
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override;
  bool FileExists(const std::wstring& path) override;
  bool FolderExists(const std::wstring& path) override;
  // It holds plain files and folders only.
  bool IsPlainFile(const std::wstring& path) override { return FileExists(path); }
  std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) override;
  bool CreateFolder(const std::wstring& path) override;
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override;
  bool DeleteSingleFile(const std::wstring& path) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;
  bool RemoveFolderLink(const std::wstring& path) override;
  bool ClearAttributes(const std::wstring& path) override;
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override;
  std::optional<FileIdentity> IdentityOf(const std::wstring& path) override;
  std::optional<int64_t> LastWriteTime(const std::wstring& path) override;

 private:
  struct Node {
    std::wstring name;  // as first spelled
    bool isFolder = false;
    bool readOnly = false;
    std::string bytes;
    int64_t writeTime = 0;
    uint64_t index = 0;
  };

  Node* Find(const std::wstring& path);
  Node* FindFile(const std::wstring& path);
  bool HasParentFolder(const std::wstring& key);
  // The file at `path` made or emptied for writing; null when its folder is
  // missing, or it is a folder or read-only.
  Node* FileToWrite(const std::wstring& path);
  Node& Add(const std::wstring& path, bool isFolder);
  void Touch(Node& node) { node.writeTime = ++clock_; }

  std::map<std::wstring, Node> nodes_;  // by key: separators '/', no trailing one
  int64_t clock_ = 0;
  uint64_t nextIndex_ = 1;
};

}  // namespace zv
