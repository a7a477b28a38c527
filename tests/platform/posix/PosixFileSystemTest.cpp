// Linux files the engine must never damage: saves killed with SIGKILL at
// random moments (a child process saves in a loop, the parent kills it),
// targets that are no plain files, copies that run out of room, links.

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
#include <cstdio>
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
    EXPECT_FALSE(SystemFileSystem().IsPlainFile(path)) << special.kind;
    EXPECT_FALSE(dir.Exists(L"copy")) << special.kind;
    EXPECT_EQ(dir.ReadBytes(L"plain.ini"), "[A]\r\n") << special.kind;
    EXPECT_TRUE(SystemFileSystem().IsPlainFile(dir.Path(L"plain.ini"))) << special.kind;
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

void WriteRaw(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool IsLinkAt(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// How "t.ini" is made: the plain file a save of it must change (its other
// names must see the change too), and whether "t.ini" stays a symbolic link.
struct LinkCase {
  const char* kind;
  void (*make)(const std::string& folder);
  const char* changed;
  bool staysLink;
};

const LinkCase kLinkCases[] = {
    {"link to a file",
     [](const std::string& d) {
       WriteRaw(d + "real.ini", "old");
       symlink("real.ini", (d + "t.ini").c_str());
     },
     "real.ini", true},
    {"chain of links",
     [](const std::string& d) {
       WriteRaw(d + "real.ini", "old");
       symlink("real.ini", (d + "middle").c_str());
       symlink((d + "middle").c_str(), (d + "t.ini").c_str());
     },
     "real.ini", true},
    {"dangling link", [](const std::string& d) { symlink("made.ini", (d + "t.ini").c_str()); }, "made.ini", true},
    {"hard link",
     [](const std::string& d) {
       WriteRaw(d + "real.ini", "old");
       link((d + "real.ini").c_str(), (d + "t.ini").c_str());
     },
     "real.ini", false},
};

// A save or a copy onto a link changes the file it names and leaves the
// link a link; a file with a second name keeps it.
TEST(PosixFileSystem, SavesAndCopiesWriteThroughLinks) {
  for (const LinkCase& c : kLinkCases) {
    for (const bool copy : {false, true}) {
      test::TempDir dir;
      const std::string folder = NativePath(dir.path());
      c.make(folder);
      dir.WriteBytes(L"source.txt", "new");
      const std::wstring target = dir.Path(L"t.ini");
      if (copy)
        EXPECT_EQ(CopySingleFile(dir.Path(L"source.txt"), target, false), CopyResult::kCopied) << c.kind;
      else
        EXPECT_TRUE(WriteFileAtomic(target, "new")) << c.kind;
      EXPECT_EQ(dir.ReadBytes(std::wstring(c.changed, c.changed + std::strlen(c.changed))), "new") << c.kind << (copy ? " (copy)" : " (save)");
      EXPECT_EQ(IsLinkAt(folder + "t.ini"), c.staysLink) << c.kind;
      EXPECT_EQ(InodeOf(folder + "t.ini"), InodeOf(folder + c.changed)) << c.kind;
    }
  }
}

TEST(PosixFileSystem, ALoopOfLinksIsRefused) {
  test::TempDir dir;
  const std::string folder = NativePath(dir.path());
  symlink("b", (folder + "a").c_str());
  symlink("a", (folder + "b").c_str());
  dir.WriteBytes(L"source.txt", "new");
  EXPECT_FALSE(WriteFileAtomic(dir.Path(L"a"), "new"));
  EXPECT_EQ(CopySingleFile(dir.Path(L"source.txt"), dir.Path(L"a"), false), CopyResult::kFailed);
  EXPECT_TRUE(IsLinkAt(folder + "a"));
  EXPECT_TRUE(IsLinkAt(folder + "b"));
}

// A save in place that fails, or a copy in place that runs out of room,
// puts the old text back and leaves no backup.
TEST(PosixFileSystem, AFailedWriteInPlaceKeepsTheOldText) {
  test::TempDir dir;
  const std::string folder = NativePath(dir.path());
  WriteRaw(folder + "real.ini", "old text");
  link((folder + "real.ini").c_str(), (folder + "t.ini").c_str());
  dir.WriteBytes(L"big.bin", std::string(1 << 20, 'n'));
  const WriteFaults faults{3, false};
  EXPECT_FALSE(NewFaultySystemFileSystem(faults)->WriteFileAtomic(dir.Path(L"t.ini"), "cut short"));
  {
    const FileSizeLimit limit(4096);
    EXPECT_EQ(CopySingleFile(dir.Path(L"big.bin"), dir.Path(L"t.ini"), false), CopyResult::kFailed);
  }
  EXPECT_EQ(dir.ReadBytes(L"real.ini"), "old text");
  EXPECT_EQ(InodeOf(folder + "t.ini"), InodeOf(folder + "real.ini"));
  EXPECT_EQ(TryListFolder(dir.path())->size(), 3u) << "no backup is left";
}

// Root gives a replacement the owner of the file it replaces.
TEST(PosixFileSystem, ASaveKeepsTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  test::TempDir dir;
  const std::string path = NativePath(dir.Path(L"t.ini"));
  WriteRaw(path, "old");
  ASSERT_EQ(chown(path.c_str(), 12345, 12345), 0);
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"t.ini"), "new"));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 12345u);
}

}  // namespace
}  // namespace zv
