#pragma once
// A file system that hands every call to another one: the base of the
// wrappers that stand in front of a file system (fault injection in tests, a
// dry run, a journal) and override only the steps they change.
// OpenAppendFile is not handed on: its appends come back through this
// wrapper's own AppendToFile, so no wrapper misses them.

#include "platform/FileSystem.h"

namespace zv {

class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& inner) : inner_(inner) {}

  ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) override {
    return inner_.ReadWholeFile(path, bytes);
  }
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    return inner_.WriteFileAtomic(path, bytes);
  }
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override {
    return inner_.AppendToFile(path, bytes);
  }
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override {
    return inner_.AppendFileContents(source, target, createTarget);
  }
  bool FileExists(const std::wstring& path) override { return inner_.FileExists(path); }
  bool FolderExists(const std::wstring& path) override { return inner_.FolderExists(path); }
  bool IsPlainFile(const std::wstring& path) override { return inner_.IsPlainFile(path); }
  std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) override {
    return inner_.TryListFolder(folder);
  }
  bool CreateFolder(const std::wstring& path) override { return inner_.CreateFolder(path); }
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override {
    return inner_.CopySingleFile(source, target, failIfExists);
  }
  bool DeleteSingleFile(const std::wstring& path) override { return inner_.DeleteSingleFile(path); }
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    return inner_.MoveSingleFile(source, target);
  }
  bool RemoveEmptyFolder(const std::wstring& path) override { return inner_.RemoveEmptyFolder(path); }
  bool RemoveFolderLink(const std::wstring& path) override { return inner_.RemoveFolderLink(path); }
  bool ClearAttributes(const std::wstring& path) override { return inner_.ClearAttributes(path); }
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override {
    return inner_.CreateEmptyFile(path, truncate);
  }
  std::optional<FileIdentity> IdentityOf(const std::wstring& path) override { return inner_.IdentityOf(path); }
  std::optional<int64_t> LastWriteTime(const std::wstring& path) override { return inner_.LastWriteTime(path); }
  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override { return inner_.LockForChange(path); }

 protected:
  FileSystem& inner_;
};

}  // namespace zv
