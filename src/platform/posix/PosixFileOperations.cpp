#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/HostFiles.h"
#include "platform/TempNames.h"
#include "platform/posix/PosixRegularFile.h"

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

CopyResult CopyFailure(int error) {
  if (error == ENOENT) return CopyResult::kPathNotFound;
  return error == EEXIST ? CopyResult::kTargetExists : CopyResult::kFailed;
}

// The last-write time travels with the bytes, so that updates can compare
// copies.
bool CopyInto(int in, int out, const struct stat& source) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  return CopyContents(in, out, source.st_size) && ::futimens(out, times) == 0;
}

// A new target gets the source's permissions (less the umask, as every new
// file); a copy that fails leaves none.
CopyResult CopyToNewFile(int in, const struct stat& source, const std::string& to) {
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source.st_mode & 0777));
  if (!out.Valid()) return CopyFailure(errno);
  bool ok = CopyInto(in, out.Get(), source);
  ok = out.Close() && ok;
  if (!ok) ::unlink(to.c_str());
  return ok ? CopyResult::kCopied : CopyResult::kFailed;
}

// An existing target is replaced as a save replaces it: the copy is written
// beside it and renamed over it, so a copy that fails half-way (a full disk)
// leaves the old file whole. It keeps its permissions and owner, but a
// read-only source makes it read-only, as the attribute travels with a
// Windows copy. Refused when it is no plain file, is read-only or is the
// source itself. A link is followed as a save follows it; a file that must
// keep its inode is written in place.
CopyResult ReplaceByCopy(int in, const struct stat& source, const std::string& path) {
  const std::optional<std::string> followed = FollowLinks(path);
  if (!followed) return CopyResult::kFailed;
  const std::string& to = *followed;
  struct stat existing;
  if (::stat(to.c_str(), &existing) != 0) return errno == ENOENT ? CopyToNewFile(in, source, to) : CopyFailure(errno);
  if (!S_ISREG(existing.st_mode) || SameFile(existing, source) || IsReadOnly(existing)) return CopyResult::kFailed;
  const mode_t mode = existing.st_mode & (IsReadOnly(source) ? (07777 & ~kWriteBits) : 07777);
  const auto copyInto = [&](int fd) { return CopyInto(in, fd, source) && ::fchmod(fd, mode) == 0; };
  if (MustWriteInPlace(existing))
    return WriteInPlace(to, kUnknownTextHash, copyInto) ? CopyResult::kCopied : CopyResult::kFailed;
  std::string temp;
  Fd out(CreateTempBeside(to, temp));
  if (!out.Valid()) return CopyResult::kFailed;
  bool ok = copyInto(out.Get()) && ::fsync(out.Get()) == 0;
  if (ok) KeepOwner(out.Get(), existing);
  ok = out.Close() && ok && ::rename(temp.c_str(), to.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok ? CopyResult::kCopied : CopyResult::kFailed;
}

}  // namespace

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

CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) {
  struct stat st;
  int fd = -1;
  if (OpenRegularForRead(NativePath(source), st, fd) != ReadResult::kOk) return CopyResult::kFailed;
  Fd in(fd);
  const std::string to = NativePath(target);
  const CopyResult created = CopyToNewFile(in.Get(), st, to);
  if (created != CopyResult::kTargetExists || failIfExists) return created;
  return ReplaceByCopy(in.Get(), st, to);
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
  Fd fd(::open(native.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  struct stat st;
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || IsReadOnly(st)) return false;
  return ::ftruncate(fd.Get(), 0) == 0 && fd.Close();
}

bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) {
  struct stat from;
  int fd = -1;
  if (OpenRegularForRead(NativePath(source), from, fd) != ReadResult::kOk) return false;
  Fd in(fd);
  const std::string targetPath = NativePath(target);
  if (!IsAbsentOrRegular(targetPath)) return false;
  const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | (createTarget ? O_CREAT : 0);
  Fd out(::open(targetPath.c_str(), flags, 0666));
  struct stat to;
  if (!out.Valid() || ::fstat(out.Get(), &to) != 0 || !S_ISREG(to.st_mode)) return false;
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
