// Saves killed with SIGKILL at random moments never leave a truncated or
// empty target: a child process saves in a loop, the parent kills it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/HostFiles.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// Two texts of different sizes, so a mix of them or a cut one shows.
std::string Text(char fill, size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i) text += std::string("key") + std::to_string(i) + "=" + std::string(40, fill) + "\r\n";
  return text;
}

[[noreturn]] void SaveForEver(const std::wstring& path, const std::string& a, const std::string& b) {
  for (bool first = true;; first = !first) WriteFileAtomic(path, first ? a : b);
}

void SleepMicroseconds(long microseconds) {
  const timespec delay{0, microseconds * 1000};
  nanosleep(&delay, nullptr);
}

TEST(PosixFileSystem, SavesKilledAtRandomMomentsLeaveAWholeFile) {
  test::TempDir dir;
  const std::wstring path = dir.Path(L"target.ini");
  const std::string a = Text('a', 2000);  // about 100 KB
  const std::string b = Text('b', 500);
  ASSERT_TRUE(WriteFileAtomic(path, a));
  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(0, 3000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int kills = 0;
  for (; kills < 60 && std::chrono::steady_clock::now() < deadline; ++kills) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForEver(path, a, b);
    SleepMicroseconds(delay(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string now = dir.ReadBytes(L"target.ini");
    ASSERT_TRUE(now == a || now == b) << "after kill " << kills << " the file holds " << now.size() << " bytes";
  }
  EXPECT_GE(kills, 10);
}

}  // namespace
}  // namespace zv
