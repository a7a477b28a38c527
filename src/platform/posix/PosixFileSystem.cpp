/*
 * Reads, writes, appends to and lists files through POSIX calls, with NativePath turning wide
 * paths into native ones. WriteFileAtomic follows links to the real file and then takes one of two
 * ways. Normally it fills and syncs a temporary file beside the target and renames it over the
 * target. Where MustWriteInPlace says the inode has to stay, WriteInPlace makes a backup, rewrites
 * the open file and puts the old bytes back on failure. Both ways get their new file from
 * CreateTempBeside, which first clears leftovers of processes that are gone.
 */
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>

#include "platform/HostFiles.h"
#include "platform/TempNames.h"
#include "platform/Text.h"
#include "platform/posix/PosixRegularFile.h"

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

// The mask can only be read by setting it, so the second call puts it back.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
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

// The caller owns `fd` after kOk; on any other result it is -1. A folder counts as missing, a FIFO
// or device as unreadable.
ReadResult OpenRegularForRead(const std::string& path, struct stat& st, int& fd) {
  fd = -1;
  if (!StatPath(path, st) || S_ISDIR(st.st_mode)) return ReadResult::kMissing;
  if (!S_ISREG(st.st_mode)) return ReadResult::kUnreadable;
  // O_NONBLOCK keeps the open from hanging if a FIFO has taken the file's place since the stat.
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadResult::kUnreadable;
  // The path may have been swapped for something else since the stat.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return ReadResult::kUnreadable;
  }
  return ReadResult::kOk;
}

// A dangling link counts as absent, because stat looks at what the link points to.
bool IsAbsentOrRegular(const std::string& path) {
  struct stat st;
  return !StatPath(path, st) || S_ISREG(st.st_mode);
}

// As many links as the system follows in one path.
constexpr int kMaxLinkHops = 40;

// Only the last name of the path is resolved here; the system follows links among the folders
// itself. The result may name a file that does not exist yet. A loop ends in nullopt.
std::optional<std::string> FollowLinks(const std::string& path) {
  std::string at = path;
  // After forty links have been followed, one more turn checks whether the end is reached.
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(at.c_str(), text.data(), text.size());
    // readlink cuts a long text without saying so, so a full buffer is taken as cut.
    if (n <= 0 || static_cast<size_t>(n) >= text.size()) return std::nullopt;
    text.resize(static_cast<size_t>(n));
    // A relative link counts from its own folder: "/a/b" pointing to "../c" gives "/a/../c".
    // Without a slash in `at`, npos + 1 is 0 and the prefix is empty.
    at = text[0] == '/' ? text : at.substr(0, at.find_last_of('/') + 1) + text;
  }
  return std::nullopt;
}

bool MustWriteInPlace(const struct stat& st) {
  // A rename puts a new inode in place: other hard links would keep the old text, and only root
  // can give the new file back to another owner.
  return st.st_nlink > 1 || (st.st_uid != ::geteuid() && ::geteuid() != 0);
}

namespace {

// Signal 0 only tests for the process. Failing with EPERM means it exists under another user, so
// only ESRCH counts as gone.
bool IsDeadProcess(uint32_t process) { return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH; }

// A backup left by a process that is gone goes once its target is whole;
// otherwise it is the only whole copy the user has.
bool IsStale(const BesideFile& file, const std::string& target, const std::string& path) {
  if (!IsDeadProcess(file.process)) return false;
  if (!file.backup) return true;
  // If either file cannot be read, the backup stays.
  std::string targetBytes, backupBytes;
  return ReadWholeFile(Utf8ToWide(target), targetBytes) == ReadResult::kOk &&
         ReadWholeFile(Utf8ToWide(path), backupBytes) == ReadResult::kOk &&
         TargetIsWhole(file, targetBytes, backupBytes);
}

void RemoveStaleFiles(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::wstring stem = BesideStem(Utf8ToWide(target.substr(slash == std::string::npos ? 0 : slash + 1)));
  // Clearing up is optional: a folder that cannot be listed does not stop the save.
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* d = ::readdir(dir)) {
    const std::wstring name = Utf8ToWide(d->d_name);
    const auto file =
        name.starts_with(stem) ? ParseBesideName(std::wstring_view(name).substr(stem.size())) : std::nullopt;
    if (file && IsStale(*file, target, folder + d->d_name)) ::unlink((folder + d->d_name).c_str());
  }
  ::closedir(dir);
}

// A new file beside `target` named after it and this process, its name in
// `path`; the descriptor, or -1.
int CreateBeside(const std::string& target, std::wstring_view mark, std::string& path) {
  // mkstemp replaces the six X in place, so `path` ends up with the real name, and it creates the
  // file with mode 0600.
  path = WideToUtf8(BesideName(Utf8ToWide(target), mark, static_cast<uint32_t>(::getpid()))) + "XXXXXX";
  return ::mkstemp(path.data());
}

}  // namespace

int CreateTempBeside(const std::string& target, std::string& temp) {
  RemoveStaleFiles(target);
  return CreateBeside(target, kTempMark, temp);
}

void KeepOwner(int fd, const struct stat& replaced) {
  // A process without the right to change the owner leaves the file as its own; the save still
  // counts.
  [[maybe_unused]] const int ignored = ::fchown(fd, replaced.st_uid, replaced.st_gid);
}

std::string NativePath(const std::wstring& path) {
  std::string native = WideToUtf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  struct stat st;
  int fd = -1;
  const ReadResult opened = OpenRegularForRead(NativePath(path), st, fd);
  if (opened != ReadResult::kOk) return opened;
  // The size is only a hint: the loop reads until read returns 0, so a file that reports size 0 is
  // still read whole.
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

namespace {

// Rewinds the file and writes it anew with what `write` puts in at its start.
bool Rewrite(int fd, const std::function<bool(int)>& write) {
  if (::lseek(fd, 0, SEEK_SET) != 0 || !write(fd)) return false;
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  return end >= 0 && ::ftruncate(fd, end) == 0 && ::fsync(fd) == 0;
}

// A copy of the open file beside it, its name in `backup`; made under a
// temporary name, so that a copy cut short is not taken for a backup.
bool BackUp(int fd, const struct stat& st, const std::string& target, std::wstring_view newHash,
            std::string& backup) {
  std::string temp;
  const int out = CreateTempBeside(target, temp);
  if (out < 0) return false;
  // Syncing comes before the rename, so the backup's name appears only once its bytes are on disk.
  bool ok = ::lseek(fd, 0, SEEK_SET) == 0 && CopyContents(fd, out, st.st_size) && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  backup = WideToUtf8(BackupPathOf(Utf8ToWide(temp), newHash));
  ok = ok && ::rename(temp.c_str(), backup.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Puts the backup's bytes back; the backup stays when that fails too.
void Restore(int fd, const std::string& backup) {
  const int in = ::open(backup.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  // Size 0 makes CopyContents read to the end of the backup.
  const bool restored = Rewrite(fd, [in](int out) { return CopyContents(in, out, 0); });
  ::close(in);
  if (restored) ::unlink(backup.c_str());
}

}  // namespace

bool WriteInPlace(const std::string& target, std::wstring_view newHash, const std::function<bool(int)>& write) {
  const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  std::string backup;
  // Until the backup stands, the target's bytes are not touched. `newHash` goes into the backup's
  // name, for the later check in IsStale.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && BackUp(fd, st, target, newHash, backup);
  if (ok) {
    ok = Rewrite(fd, write);
    // The result stays false even when Restore succeeds, since the new text was not saved.
    ok ? static_cast<void>(::unlink(backup.c_str())) : Restore(fd, backup);
  }
  return ::close(fd) == 0 && ok;
}

bool WriteFileAtomic(const std::wstring& path, std::string_view bytes, const WriteFaults* faults) {
  const std::optional<std::string> followed = FollowLinks(NativePath(path));
  if (!followed) return false;
  const std::string& target = *followed;
  struct stat old;
  const bool existed = StatPath(target, old);
  // Checked by hand because a rename needs write access to the folder, not to the file, and would
  // replace a read-only one.
  if (existed && (!S_ISREG(old.st_mode) || (old.st_mode & kWriteBits) == 0)) return false;
  // With `faults`, 100 bytes and failAtByte 40 write 40 bytes and then fail; a failAtByte of 100
  // or more changes nothing.
  const size_t writable = faults ? std::min(bytes.size(), faults->failAtByte) : bytes.size();
  if (existed && MustWriteInPlace(old)) {
    return WriteInPlace(target, TextHash(bytes),
                        [&](int fd) { return WriteAll(fd, bytes.substr(0, writable)) && writable == bytes.size(); });
  }

  std::string temp;
  const int fd = CreateTempBeside(target, temp);
  if (fd < 0) return false;
  // mkstemp ignores the usual mode for new files, so it is worked out here: with umask 022 a new
  // file gets 0644.
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  // The sync has to come before the rename, or a crash could leave the target's name on a file
  // without its text.
  bool ok = WriteAll(fd, bytes.substr(0, writable)) && writable == bytes.size() && ::fchmod(fd, mode) == 0 &&
            ::fsync(fd) == 0;
  if (ok && existed) KeepOwner(fd, old);
  // close stands first so that the descriptor is released even when an earlier step failed.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = !(faults && faults->failReplace) && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

namespace {

// Opens without waiting for a reader of a FIFO (none there: the open
// fails), then lets the writes wait as on any file.
int OpenForAppend(const std::wstring& path) {
  // O_APPEND puts each write at the current end, also when another process has added to the file
  // meanwhile.
  const int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
  const int flags = fd < 0 ? -1 : ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool AppendToFile(const std::wstring& path, std::string_view bytes) {
  const int fd = OpenForAppend(path);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, bytes);
  return (::close(fd) == 0) && ok;
}

namespace {

class OpenAppendedFile : public AppendFile {
 public:
  // Takes over the descriptor, which the destructor closes.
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
  const int fd = OpenForAppend(path);
  if (fd < 0) return nullptr;
  return std::make_unique<OpenAppendedFile>(fd);
}

// Devices and FIFOs count as files here; IsPlainFile takes only regular ones.
bool FileExists(const std::wstring& path) {
  struct stat st;
  return StatPath(NativePath(path), st) && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::wstring& path) {
  struct stat st;
  return StatPath(NativePath(path), st) && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const std::wstring& path) {
  struct stat st;
  return StatPath(NativePath(path), st) && S_ISREG(st.st_mode);
}

// nullopt means the folder could not be opened; an empty folder gives an empty list.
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
    // The stat followed links, so folder and read-only describe a link's target, while isLink
    // describes the entry itself.
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.isHidden = name[0] == '.';
    entry.isReadOnly = (st.st_mode & kWriteBits) == 0;
    entry.isLink = IsLink(base + name, d->d_type);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  // readdir promises no order.
  std::sort(entries.begin(), entries.end(), ListsBefore);
  return entries;
}

bool CreateFolder(const std::wstring& path) {
  const std::string native = NativePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return true;
  // A folder that already exists, or that another process has just made, counts as success.
  return FolderExists(path);
}

bool DeleteFileAt(const std::wstring& path) { return ::unlink(NativePath(path).c_str()) == 0; }

std::wstring ProgramFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CurrentFolder();
  // readlink adds no terminating zero, so the length comes from `n`. "/opt/x/app" gives "/opt/x/",
  // with the slash kept as in CurrentFolder.
  std::string exe(buffer, static_cast<size_t>(n));
  return Utf8ToWide(exe.substr(0, exe.find_last_of('/') + 1));
}

std::wstring CurrentFolder() {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) return L"./";
  return WithTrailingSlash(Utf8ToWide(buffer));
}

}  // namespace zv
