#pragma once
// A file system that changes nothing below it: every write, copy, move,
// delete and new folder is kept in memory in front of the file system it wraps, and
// every read sees those changes first. A dry run goes through one, so a
// copy followed by a change of the copy reads the copy.

#include <map>
#include <string>

#include "wrappers/FileSystemWrapper.h"

namespace zv {

class OverlayFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) override;
  // A file the overlay does not hold is read the way the file system below
  // reads large files, with no copy in between.
  ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) override;
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override;
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override;
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override;
  bool FileExists(const std::wstring& path) override;
  bool FolderExists(const std::wstring& path) override;
  bool IsPlainFile(const std::wstring& path) override;
  std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) override;
  bool CreateFolder(const std::wstring& path) override;
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override;
  bool DeleteSingleFile(const std::wstring& path) override;
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;
  bool RemoveFolderLink(const std::wstring& path) override;
  bool ClearAttributes(const std::wstring& path) override;
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override;
  std::optional<FileIdentity> IdentityOf(const std::wstring& path) override;
  std::optional<int64_t> LastWriteTime(const std::wstring& path) override;
  // A lock holding nothing: nothing is written below, and what is read
  // there is whole, as saves replace files in one step.
  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override;

 private:
  enum class Kind { kMissing, kFile, kFolder };
  struct Node {
    Kind kind = Kind::kMissing;
    std::wstring name;  // as spelled by the call that made it
    std::string bytes;
    uint64_t serial = 0;  // stands for the identity
    int64_t writeTime = 0;
  };

  // The overlay's own node for `key` or, when a folder above it was
  // removed here, a missing one; nullptr when the file system below decides.
  const Node* Find(const std::wstring& key) const;
  Kind KindOf(const std::wstring& path);
  bool ParentExists(const std::wstring& key);
  void Put(const std::wstring& path, Kind kind, std::string bytes = {});
  // `writeTime`: nothing for now; a copy keeps its source's.
  bool WriteBytes(const std::wstring& path, std::string bytes, std::optional<int64_t> writeTime = std::nullopt);

  std::map<std::wstring, Node> nodes_;
  uint64_t serial_ = 0;
};

}  // namespace zv
