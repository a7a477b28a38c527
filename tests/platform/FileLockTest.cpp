// Locks that keep two runs from changing one file at the same time.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "platform/HostFiles.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// The lock another process takes, the way it takes it.
class OtherProcessLock {
 public:
#ifdef _WIN32
  explicit OtherProcessLock(const std::wstring& path)
      : handle_(CreateFileW((path + L".zvlock").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr)) {}
  ~OtherProcessLock() {
    if (Held()) CloseHandle(handle_);
  }
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
#else
  explicit OtherProcessLock(const std::wstring& path) : fd_(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OtherProcessLock() {
    if (Held()) close(fd_);
  }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
#endif
};

TEST(FileLock, AFileHeldElsewhereIsWaitedForUpToTheBound) {
  test::TempDir dir;
  const std::wstring path = dir.Path(L"t.ini");
  dir.WriteBytes(L"t.ini", "[A]\r\n");
  {
    const OtherProcessLock other(path);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(LockForChange(path, 50), nullptr);
  }
  const auto lock = LockForChange(path, 50);
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(OtherProcessLock(path).Held()) << "the lock holds against other processes";
  EXPECT_NE(LockForChange(path, 50), nullptr) << "locks of one process nest";
  EXPECT_FALSE(OtherProcessLock(path).Held()) << "the outer lock still holds";
  EXPECT_EQ(dir.ReadBytes(L"t.ini"), "[A]\r\n");
}

// A save replaces the file: a run that waited for the old one must lock the
// new one before it loads.
TEST(FileLock, TheFileThatReplacedALockedOneIsLockedInItsTurn) {
  test::TempDir dir;
  const std::wstring path = dir.Path(L"t.ini");
  dir.WriteBytes(L"t.ini", "old");
  auto first = LockForChange(path, 50);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(WriteFileAtomic(path, "new"));
  first.reset();
  const auto second = LockForChange(path, 50);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(OtherProcessLock(path).Held());
}

TEST(FileLock, AMissingFileGivesALockHoldingNothing) {
  test::TempDir dir;
  const auto lock = LockForChange(dir.Path(L"missing.ini"), 50);
  EXPECT_NE(lock, nullptr);
  EXPECT_FALSE(dir.Exists(L"missing.ini"));
}

}  // namespace
}  // namespace zv
