#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "platform/HostFiles.h"
#include "platform/posix/PosixRegularFile.h"

namespace zv {
namespace {

using Inode = std::pair<dev_t, ino_t>;

Inode InodeOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// flock locks belong to an open file, so a second lock of the same file in
// this process would wait for the first: the process keeps one per file and
// counts its holders.
struct HeldFile {
  int fd;
  int holders;
};

std::mutex heldMutex;
std::map<Inode, HeldFile>& HeldFiles() {
  static std::map<Inode, HeldFile> held;
  return held;
}

class InodeLock : public FileLock {
 public:
  explicit InodeLock(Inode inode) : inode_(inode) {}
  ~InodeLock() override {
    const std::lock_guard guard(heldMutex);
    const auto found = HeldFiles().find(inode_);
    if (found == HeldFiles().end() || --found->second.holders > 0) return;
    ::close(found->second.fd);  // releases the flock
    HeldFiles().erase(found);
  }
  InodeLock(const InodeLock&) = delete;
  InodeLock& operator=(const InodeLock&) = delete;

 private:
  Inode inode_;
};

std::unique_ptr<FileLock> HoldingNothing() { return std::make_unique<FileLock>(); }

int64_t NowMilliseconds() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMilliseconds(int ms) {
  const struct timespec pause = {0, static_cast<long>(ms) * 1000000};
  ::nanosleep(&pause, nullptr);
}

// The lock taken, or kept waiting for (false), on the file `fd` has open.
// `fd` is the process's own from then on when the lock is new.
std::unique_ptr<FileLock> TryLock(int fd, const struct stat& st, bool& wait) {
  wait = false;
  const std::lock_guard guard(heldMutex);
  const Inode inode = InodeOf(st);
  if (const auto found = HeldFiles().find(inode); found != HeldFiles().end()) {
    ++found->second.holders;
    ::close(fd);
    return std::make_unique<InodeLock>(inode);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    wait = errno == EWOULDBLOCK || errno == EINTR;
    ::close(fd);
    return wait ? nullptr : HoldingNothing();
  }
  HeldFiles().emplace(inode, HeldFile{fd, 1});
  return std::make_unique<InodeLock>(inode);
}

}  // namespace

// A save replaces the file by a new one, so a lock taken on the file that
// was there before counts only while the path still names it; otherwise the
// new file is locked in its turn.
std::unique_ptr<FileLock> LockForChange(const std::wstring& path, int waitMilliseconds) {
  const std::optional<std::string> followed = FollowLinks(NativePath(path));
  if (!followed) return HoldingNothing();
  const std::string& native = *followed;
  const int64_t deadline = NowMilliseconds() + waitMilliseconds;
  for (;;) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0) return HoldingNothing();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return HoldingNothing();
    }
    bool wait = false;
    std::unique_ptr<FileLock> lock = TryLock(fd, st, wait);
    struct stat now;
    if (lock && ::stat(native.c_str(), &now) == 0 && InodeOf(now) == InodeOf(st)) return lock;
    if (NowMilliseconds() >= deadline) return nullptr;
    if (!lock) SleepMilliseconds(10);
  }
}

}  // namespace zv
