#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/HostFiles.h"

namespace zv {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr size_t kBufferSize = 256 * 1024;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  bool Close() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }
 private:
  int fd_;
};

// Windows keeps a read-only file from being written or deleted, whoever
// asks; on Linux root may do both, so the rule is checked here.
bool IsReadOnly(const struct stat& st) { return (st.st_mode & kWriteBits) == 0; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads until the end, handing each chunk to `sink`; false when a read or
// the sink fails.
template <typename Sink>
bool ReadChunks(int from, Sink&& sink) {
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!sink(buffer.data(), static_cast<size_t>(n))) return false;
  }
}

bool KernelCopyUnsupported(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP || error == EPERM;
}

// The kernel copies the bytes itself where it can (no pass through this
// process, and a shared extent on file systems that offer one), up to the
// size the file had when it was opened. Files that report no size (those of
// /proc) are read to their end instead.
bool CopyContents(int from, int to, off_t size) {
  const auto readToEnd = [from, to] {
    return ReadChunks(from, [to](const char* data, size_t n) { return WriteAll(to, data, n); });
  };
  for (off_t left = size; left > 0;) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(left), 0);
    if (n > 0) {
      left -= n;
    } else if (n == 0) {
      return true;  // the file shrank meanwhile
    } else if (errno != EINTR) {
      // Go on from the current offsets with plain reads.
      return KernelCopyUnsupported(errno) && readToEnd();
    }
  }
  return size > 0 || readToEnd();
}

// Writes at the end of the file, holding a lock on the range it adds so that
// readers and writers that lock do not see it half-written.
bool AppendLocked(int fd, const char* data, size_t size) {
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end < 0) return false;
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = end;
  range.l_len = static_cast<off_t>(size);
  const bool locked = ::fcntl(fd, F_SETLK, &range) == 0;
  const bool written = WriteAll(fd, data, size);
  if (locked) {
    range.l_type = F_UNLCK;
    ::fcntl(fd, F_SETLK, &range);
  }
  return written;
}

// Replaces an open, existing target: refused when it is no plain file, is
// read-only or is the source itself. A read-only source makes it read-only,
// as the attribute travels with a Windows copy.
bool PrepareReplacedTarget(int fd, const struct stat& source) {
  struct stat existing;
  if (::fstat(fd, &existing) != 0 || !S_ISREG(existing.st_mode) || SameFile(existing, source) ||
      IsReadOnly(existing))
    return false;
  if (IsReadOnly(source) && ::fchmod(fd, existing.st_mode & 07777 & ~kWriteBits) != 0) return false;
  return ::ftruncate(fd, 0) == 0;
}

// Opens the target of a copy: a new file with the source's permissions (less
// the umask, as every new file), or without `failIfExists` an existing file
// made ready for replacing. `created` tells which; errors stay in errno.
int OpenCopyTarget(const std::string& path, bool failIfExists, const struct stat& source, bool& created) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 0777);
  created = fd >= 0;
  if (created || errno != EEXIST || failIfExists) return fd;
  fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0 && !PrepareReplacedTarget(fd, source)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

CopyResult CopyFailure(int error) {
  if (error == ENOENT) return CopyResult::kPathNotFound;
  return error == EEXIST ? CopyResult::kTargetExists : CopyResult::kFailed;
}

}  // namespace

CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) {
  Fd in(::open(NativePath(source).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!in.Valid() || ::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return CopyResult::kFailed;
  const std::string to = NativePath(target);
  bool created = false;
  Fd out(OpenCopyTarget(to, failIfExists, st, created));
  if (!out.Valid()) return CopyFailure(errno);
  // The last-write time travels too, so that updates can compare copies.
  const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  bool ok = CopyContents(in.Get(), out.Get(), st.st_size) && ::futimens(out.Get(), times) == 0;
  ok = out.Close() && ok;
  if (!ok && created) ::unlink(to.c_str());
  return ok ? CopyResult::kCopied : CopyResult::kFailed;
}

bool DeleteSingleFile(const std::wstring& path) {
  const std::string native = NativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (!S_ISLNK(st.st_mode) && IsReadOnly(st)) return false;
  return ::unlink(native.c_str()) == 0;
}

bool MoveSingleFile(const std::wstring& source, const std::wstring& target) {
  const std::string from = NativePath(source);
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (!S_ISLNK(st.st_mode) && IsReadOnly(st)) return false;
  // A plain rename would replace an existing target; file systems that
  // cannot refuse one in the call get a check just before it.
  const std::string to = NativePath(target);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat existing;
  if (::lstat(to.c_str(), &existing) == 0) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveEmptyFolder(const std::wstring& path) { return ::rmdir(NativePath(path).c_str()) == 0; }

bool RemoveFolderLink(const std::wstring& path) { return ::unlink(NativePath(path).c_str()) == 0; }

bool ClearAttributes(const std::wstring& path) {
  const std::string native = NativePath(path);
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return true;  // chmod would change what it points to
  return ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool CreateEmptyFile(const std::wstring& path, bool truncate) {
  const std::string native = NativePath(path);
  if (!truncate) {
    Fd fd(::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    return fd.Valid() && fd.Close();
  }
  Fd fd(::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  struct stat st;
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || IsReadOnly(st)) return false;
  return ::ftruncate(fd.Get(), 0) == 0 && fd.Close();
}

bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) {
  Fd in(::open(NativePath(source).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat from;
  if (!in.Valid() || ::fstat(in.Get(), &from) != 0 || S_ISDIR(from.st_mode)) return false;
  const int flags = O_WRONLY | O_CLOEXEC | (createTarget ? O_CREAT : 0);
  Fd out(::open(NativePath(target).c_str(), flags, 0666));
  struct stat to;
  if (!out.Valid() || ::fstat(out.Get(), &to) != 0) return false;
  // A file appended to itself would grow for as long as it is read.
  if (SameFile(from, to) || IsReadOnly(to)) return false;
  const bool ok = ReadChunks(in.Get(), [&out](const char* data, size_t n) { return AppendLocked(out.Get(), data, n); });
  return out.Close() && ok;
}

std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::optional<int64_t> LastWriteTime(const std::wstring& path) {
  struct stat st;
  if (::stat(NativePath(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace zv
