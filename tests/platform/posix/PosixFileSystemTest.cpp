// Linux files the engine must never damage: saves killed with SIGKILL at
// random moments (a child process saves in a loop, the parent kills it),
// targets that are no plain files, copies that run out of room.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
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

// Each kind of file that is no plain file, made at `path`.
struct SpecialFile {
  const char* kind;
  bool (*make)(const std::string& path);
};

bool MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

const SpecialFile kSpecialFiles[] = {
    {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0666) == 0; }},
    {"socket", MakeSocket},
    {"link to a device", [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }},
};

bool IsPlainFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A FIFO without a writer would block an open for reading for ever; every
// step must refuse it at once and leave it as it was.
TEST(PosixFileSystem, FilesThatAreNoPlainFilesAreRefusedAndKept) {
  for (const SpecialFile& special : kSpecialFiles) {
    test::TempDir dir;
    const std::wstring path = dir.Path(L"special");
    ASSERT_TRUE(special.make(NativePath(path))) << special.kind;
    dir.WriteBytes(L"plain.ini", "[A]\r\n");
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), ReadResult::kUnreadable) << special.kind;
    EXPECT_FALSE(WriteFileAtomic(path, "[A]\r\n")) << special.kind;
    EXPECT_EQ(CopySingleFile(path, dir.Path(L"copy"), false), CopyResult::kFailed) << special.kind;
    EXPECT_EQ(CopySingleFile(dir.Path(L"plain.ini"), path, false), CopyResult::kFailed) << special.kind;
    EXPECT_FALSE(AppendFileContents(path, dir.Path(L"plain.ini"), true)) << special.kind;
    EXPECT_FALSE(AppendFileContents(dir.Path(L"plain.ini"), path, true)) << special.kind;
    EXPECT_FALSE(CreateEmptyFile(path, true)) << special.kind;
    EXPECT_FALSE(IsPlainFile(NativePath(path))) << special.kind;
    EXPECT_FALSE(dir.Exists(L"copy")) << special.kind;
    EXPECT_EQ(dir.ReadBytes(L"plain.ini"), "[A]\r\n") << special.kind;
  }
}

// A file size limit stands for a full disk: writes past it fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit old_{};
};

TEST(PosixFileSystem, ACopyThatRunsOutOfRoomLeavesTheOldTargetWhole) {
  test::TempDir dir;
  const std::string big(1 << 20, 'n');
  dir.WriteBytes(L"source.bin", big);
  dir.WriteBytes(L"target.bin", "old contents");
  {
    const FileSizeLimit limit(4096);
    EXPECT_EQ(CopySingleFile(dir.Path(L"source.bin"), dir.Path(L"target.bin"), false), CopyResult::kFailed);
  }
  EXPECT_EQ(dir.ReadBytes(L"target.bin"), "old contents");
  EXPECT_EQ(*TryListFolder(dir.path()), (std::vector<FolderEntry>{{L"source.bin"}, {L"target.bin"}}));
  ASSERT_EQ(CopySingleFile(dir.Path(L"source.bin"), dir.Path(L"target.bin"), false), CopyResult::kCopied);
  EXPECT_EQ(dir.ReadBytes(L"target.bin"), big);
}

// The temporary file of a save killed half-way is removed by the next save
// of the same target; that of a live process (a save under way) is not.
TEST(PosixFileSystem, TheNextSaveRemovesTemporaryFilesOfDeadProcesses) {
  test::TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::wstring dead = L"t.ini.zvtmp-" + std::to_wstring(child) + L"-a1b2c3";
  const std::wstring live = L"t.ini.zvtmp-" + std::to_wstring(getpid()) + L"-a1b2c3";
  const std::wstring other = L"u.ini.zvtmp-" + std::to_wstring(child) + L"-a1b2c3";
  for (const std::wstring& name : {dead, live, other}) dir.WriteBytes(name, "half");
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"t.ini"), "[A]\r\n"));
  EXPECT_FALSE(dir.Exists(dead));
  EXPECT_TRUE(dir.Exists(live));
  EXPECT_TRUE(dir.Exists(other));
  EXPECT_EQ(dir.ReadBytes(L"t.ini"), "[A]\r\n");
}

}  // namespace
}  // namespace zv
