/*
 * Implements the FileSystem interface over the host's free file functions in zv. Each call first
 * tests its paths for a NUL; a path with one gets the method's failure answer without reaching the
 * host, and other calls pass straight through. The only state is an optional pointer to write
 * faults, which atomic writes alone use: the shared instance has none, while a separately made one
 * carries its caller's.
 */
#include "platform/HostFiles.h"
#include "platform/LargeFile.h"

namespace zv {
namespace {

// No host file has a NUL in its name, and the host's calls end a name at
// the first one, so "a\0b" would act on "a" (and a folder walk below such
// a name would list the same folder for ever). Such a path names nothing.
template <class... Paths>
bool AnyNul(const Paths&... paths) {
  // The fold joins the tests with "or", so one bad path among several is enough. An empty path
  // holds no NUL and goes on to the host function.
  return ((paths.find(L'\0') != std::wstring::npos) || ...);
}

class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(const WriteFaults* faults) : faults_(faults) {}

  ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) override {
    // The buffer is emptied as well, so a caller that reuses it does not take an earlier file's
    // bytes for this one's.
    if (AnyNul(path)) return bytes.clear(), ReadResult::kMissing;
    // The zv:: is needed: inside the class the plain name finds this method, which would then call
    // itself without end.
    return zv::ReadWholeFile(path, bytes);
  }
  ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) override {
    if (AnyNul(path)) return bytes.Resize(0), ReadResult::kMissing;
    return zv::ReadWholeFileLarge(path, bytes);
  }
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    if (AnyNul(path)) return false;
    return zv::WriteFileAtomic(path, bytes, faults_);
  }
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override {
    if (AnyNul(path)) return false;
    return zv::AppendToFile(path, bytes);
  }
  std::unique_ptr<AppendFile> OpenAppendFile(const std::wstring& path) override {
    return AnyNul(path) ? nullptr : zv::OpenAppendFile(path);
  }
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override {
    // Both names are tested before anything is opened, so a bad target leaves the source untouched
    // and the other way round.
    if (AnyNul(source, target)) return false;
    return zv::AppendFileContents(source, target, createTarget);
  }
  bool FileExists(const std::wstring& path) override { return !AnyNul(path) && zv::FileExists(path); }
  bool FolderExists(const std::wstring& path) override { return !AnyNul(path) && zv::FolderExists(path); }
  bool IsPlainFile(const std::wstring& path) override { return !AnyNul(path) && zv::IsPlainFile(path); }
  std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) override {
    // No list at all, rather than an empty one, keeps a refused name distinct from a folder that
    // has no entries.
    if (AnyNul(folder)) return std::nullopt;
    return zv::TryListFolder(folder);
  }
  bool CreateFolder(const std::wstring& path) override { return !AnyNul(path) && zv::CreateFolder(path); }
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override {
    if (AnyNul(source, target)) return CopyResult::kFailed;
    return zv::CopySingleFile(source, target, failIfExists);
  }
  bool DeleteSingleFile(const std::wstring& path) override { return !AnyNul(path) && zv::DeleteSingleFile(path); }
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    if (AnyNul(source, target)) return false;
    return zv::MoveSingleFile(source, target);
  }
  bool RemoveEmptyFolder(const std::wstring& path) override { return !AnyNul(path) && zv::RemoveEmptyFolder(path); }
  bool RemoveFolderLink(const std::wstring& path) override { return !AnyNul(path) && zv::RemoveFolderLink(path); }
  bool ClearAttributes(const std::wstring& path) override { return !AnyNul(path) && zv::ClearAttributes(path); }
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override {
    if (AnyNul(path)) return false;
    return zv::CreateEmptyFile(path, truncate);
  }
  std::optional<FileIdentity> IdentityOf(const std::wstring& path) override {
    return AnyNul(path) ? std::nullopt : zv::IdentityOf(path);
  }
  std::optional<int64_t> LastWriteTime(const std::wstring& path) override {
    return AnyNul(path) ? std::nullopt : zv::LastWriteTime(path);
  }
  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override {
    // Here the caller gets a default-made FileLock, not nullptr, and no lock is asked of the host
    // for the path. Other paths pass on kLockWaitMilliseconds as the wait.
    if (AnyNul(path)) return std::make_unique<FileLock>();
    return zv::LockForChange(path, kLockWaitMilliseconds);
  }

 private:
  // Not owned; nullptr in the shared instance. What it points to must live as long as this object.
  const WriteFaults* faults_;
};

}  // namespace

FileSystem& SystemFileSystem() {
  // Built on the first call, once even when several threads arrive together, and then shared by
  // all callers, so the returned reference must not be deleted.
  static HostFileSystem files(nullptr);
  return files;
}

std::unique_ptr<FileSystem> NewFaultySystemFileSystem(const WriteFaults& faults) {
  // Only the address of `faults` is kept, so the caller must keep that object alive while the file
  // system is in use; a temporary would leave the pointer dangling.
  return std::make_unique<HostFileSystem>(&faults);
}

}  // namespace zv
