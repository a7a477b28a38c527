#include "platform/HostFiles.h"
#include "platform/LargeFile.h"

namespace zv {
namespace {

class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(const WriteFaults* faults) : faults_(faults) {}

  ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) override {
    return zv::ReadWholeFile(path, bytes);
  }
  ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) override {
    return zv::ReadWholeFileLarge(path, bytes);
  }
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    return zv::WriteFileAtomic(path, bytes, faults_);
  }
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override {
    return zv::AppendToFile(path, bytes);
  }
  std::unique_ptr<AppendFile> OpenAppendFile(const std::wstring& path) override { return zv::OpenAppendFile(path); }
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override {
    return zv::AppendFileContents(source, target, createTarget);
  }
  bool FileExists(const std::wstring& path) override { return zv::FileExists(path); }
  bool FolderExists(const std::wstring& path) override { return zv::FolderExists(path); }
  bool IsPlainFile(const std::wstring& path) override { return zv::IsPlainFile(path); }
  std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) override {
    return zv::TryListFolder(folder);
  }
  bool CreateFolder(const std::wstring& path) override { return zv::CreateFolder(path); }
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override {
    return zv::CopySingleFile(source, target, failIfExists);
  }
  bool DeleteSingleFile(const std::wstring& path) override { return zv::DeleteSingleFile(path); }
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    return zv::MoveSingleFile(source, target);
  }
  bool RemoveEmptyFolder(const std::wstring& path) override { return zv::RemoveEmptyFolder(path); }
  bool RemoveFolderLink(const std::wstring& path) override { return zv::RemoveFolderLink(path); }
  bool ClearAttributes(const std::wstring& path) override { return zv::ClearAttributes(path); }
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override {
    return zv::CreateEmptyFile(path, truncate);
  }
  std::optional<FileIdentity> IdentityOf(const std::wstring& path) override { return zv::IdentityOf(path); }
  std::optional<int64_t> LastWriteTime(const std::wstring& path) override { return zv::LastWriteTime(path); }
  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override {
    return zv::LockForChange(path, kLockWaitMilliseconds);
  }

 private:
  const WriteFaults* faults_;
};

}  // namespace

FileSystem& SystemFileSystem() {
  static HostFileSystem files(nullptr);
  return files;
}

std::unique_ptr<FileSystem> NewFaultySystemFileSystem(const WriteFaults& faults) {
  return std::make_unique<HostFileSystem>(&faults);
}

}  // namespace zv
