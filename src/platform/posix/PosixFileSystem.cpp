#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/HostFiles.h"
#include "platform/Text.h"

namespace zv {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool StatPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Writing through a symbolic link must change the file it points to, not
// replace the link with a plain file.
std::string ResolveLinks(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), resolved))
    return resolved;
  return path;
}

std::wstring WithTrailingSlash(std::wstring path) {
  if (path.empty() || path.back() != L'/') path.push_back(L'/');
  return path;
}

// readdir says what most entries are; only some file systems leave it to lstat.
bool IsLink(const std::string& path, unsigned char type) {
  if (type != DT_UNKNOWN) return type == DT_LNK;
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

std::string NativePath(const std::wstring& path) {
  std::string native = WideToUtf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  const std::string native = NativePath(path);
  struct stat st;
  if (!StatPath(native, st) || S_ISDIR(st.st_mode)) return ReadResult::kMissing;
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kUnreadable;
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.clear();
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::kOk;
}

bool WriteFileAtomic(const std::wstring& path, std::string_view bytes, const WriteFaults* faults) {
  const std::string target = ResolveLinks(NativePath(path));
  struct stat old;
  const bool existed = StatPath(target, old);
  if (existed && (S_ISDIR(old.st_mode) || (old.st_mode & kWriteBits) == 0)) return false;

  std::string temp = target + ".zvtmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  const size_t writable = faults ? std::min(bytes.size(), faults->failAtByte) : bytes.size();
  bool ok = WriteAll(fd, bytes.substr(0, writable)) && writable == bytes.size() && ::fchmod(fd, mode) == 0 &&
            ::fsync(fd) == 0;
  if (ok && existed) {
    // Keep the owner when we are allowed to; failing to is not an error.
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  }
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = !(faults && faults->failReplace) && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool AppendToFile(const std::wstring& path, std::string_view bytes) {
  const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes);
  return (::close(fd) == 0) && ok;
}

namespace {

class OpenAppendedFile : public AppendFile {
 public:
  explicit OpenAppendedFile(int fd) : fd_(fd) {}
  ~OpenAppendedFile() override { ::close(fd_); }
  OpenAppendedFile(const OpenAppendedFile&) = delete;
  OpenAppendedFile& operator=(const OpenAppendedFile&) = delete;
  bool Append(std::string_view bytes) override { return WriteAll(fd_, bytes); }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<AppendFile> OpenAppendFile(const std::wstring& path) {
  const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<OpenAppendedFile>(fd);
}

bool FileExists(const std::wstring& path) {
  struct stat st;
  return StatPath(NativePath(path), st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::wstring& path) {
  struct stat st;
  return StatPath(NativePath(path), st) && S_ISDIR(st.st_mode);
}

std::optional<std::vector<FolderEntry>> TryListFolder(const std::wstring& folder) {
  const std::string base = NativePath(WithTrailingSlash(folder));
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (!StatPath(base + name, st)) continue;  // a dangling link lists nothing
    FolderEntry entry;
    entry.name = Utf8ToWide(name);
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.isHidden = name[0] == '.';
    entry.isReadOnly = (st.st_mode & kWriteBits) == 0;
    entry.isLink = IsLink(base + name, d->d_type);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), ListsBefore);
  return entries;
}

bool CreateFolder(const std::wstring& path) {
  const std::string native = NativePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return true;
  return FolderExists(path);
}

bool DeleteFileAt(const std::wstring& path) { return ::unlink(NativePath(path).c_str()) == 0; }

std::wstring ProgramFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CurrentFolder();
  std::string exe(buffer, static_cast<size_t>(n));
  return Utf8ToWide(exe.substr(0, exe.find_last_of('/') + 1));
}

std::wstring CurrentFolder() {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) return L"./";
  return WithTrailingSlash(Utf8ToWide(buffer));
}

}  // namespace zv
