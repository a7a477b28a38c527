/*
 * Checks that three file systems behind one interface answer alike, and that changes stay in the
 * layer they were made in. The contract tests run the same steps on the host, in memory and on an
 * overlay in front of the host, through one reference that the fixture binds from the test's
 * parameter. Later tests stack an overlay on a recording wrapper on a memory file system, then
 * compare what the overlay shows with what lies below. The last one runs engine commands with a
 * memory file system in the host context and looks for stray files on the real disk.
 */
#include "platform/MemoryFileSystem.h"

#include "wrappers/OverlayFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interpreter/SectionProcessor.h"
#include "foundation/PathUtils.h"
#include "wrappers/FileSystemWrapper.h"
#include "platform/LargeFile.h"
#include "platform/Text.h"
#include "support/LogRecorder.h"
#include "support/TempDir.h"

namespace zv {
namespace {

#ifdef _WIN32
// Ends with a separator, so names are appended to it directly.
const std::wstring kMemoryRoot = L"C:\\mem\\";
#else
const std::wstring kMemoryRoot = L"/mem/";
#endif

// The values index kNames in KindName, so the two must keep the same order.
enum class Kind { kHost, kMemory, kOverlay };

// The same steps on the host's file system (in a temporary folder), on the
// in-memory one and on a dry run's overlay in front of the host's must give
// the same answers: tests and fuzzing that use the memory one then say
// something about the real one, and a dry run shows what a real run does.
class FileSystemContract : public ::testing::TestWithParam<Kind> {
 protected:
  // files_ binds to a member declared before it, so the chosen file system is already constructed;
  // keep that order of declaration. The casts give the branches of the conditional one common
  // type, without which it would not compile.
  FileSystemContract()
      : files_(GetParam() == Kind::kMemory    ? static_cast<FileSystem&>(memory_)
               : GetParam() == Kind::kOverlay ? static_cast<FileSystem&>(overlay_)
                                              : SystemFileSystem()) {
    root_ = GetParam() == Kind::kMemory ? kMemoryRoot : dir_.path();
    // For the host and the overlay the temporary folder exists already, so this relies on an
    // existing folder counting as success.
    EXPECT_TRUE(CreateFolderPath(files_, root_));
  }

  std::wstring At(const std::wstring& relative) const { return root_ + relative; }
  // Drops the result, so a missing file and an empty one both give "". Tests that must tell them
  // apart call ReadWholeFile themselves.
  std::string Read(const std::wstring& relative) {
    std::string bytes;
    files_.ReadWholeFile(At(relative), bytes);
    return bytes;
  }
  std::vector<std::wstring> Names(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const FolderEntry& entry : ListFolder(files_, At(folder))) names.push_back(entry.name);
    return names;
  }

  test::TempDir dir_;
  MemoryFileSystem memory_;
  OverlayFileSystem overlay_{SystemFileSystem()};
  FileSystem& files_;
  std::wstring root_;
};

TEST_P(FileSystemContract, WritesNeedTheirFolderAndReadBack) {
  std::string bytes = "x";
  EXPECT_EQ(files_.ReadWholeFile(At(L"none"), bytes), ReadResult::kMissing);
  EXPECT_EQ(bytes, "");
  // A write makes no parent folders: the same path is refused here and accepted once "sub" exists.
  EXPECT_FALSE(files_.WriteFileAtomic(At(L"sub") + kSep + L"a.ini", "a"));
  ASSERT_TRUE(files_.CreateFolder(At(L"sub")));
  EXPECT_EQ(files_.ReadWholeFile(At(L"sub"), bytes), ReadResult::kMissing) << "a folder is no file";
  EXPECT_TRUE(files_.WriteFileAtomic(At(L"sub") + kSep + L"a.ini", "first"));
  EXPECT_TRUE(files_.WriteFileAtomic(At(L"sub") + kSep + L"a.ini", "second"));
  EXPECT_TRUE(files_.AppendToFile(At(L"sub") + kSep + L"a.ini", "+"));
  EXPECT_EQ(Read(L"sub" + std::wstring(1, kSep) + L"a.ini"), "second+");
  EXPECT_FALSE(files_.WriteFileAtomic(At(L"sub"), "no")) << "a folder is not replaced";
  EXPECT_TRUE(files_.FolderExists(At(L"sub")));
  EXPECT_FALSE(files_.FileExists(At(L"sub")));
  EXPECT_TRUE(files_.IsPlainFile(At(L"sub") + kSep + L"a.ini"));
  EXPECT_FALSE(files_.IsPlainFile(At(L"sub")));
  EXPECT_FALSE(files_.IsPlainFile(At(L"none")));
}

TEST_P(FileSystemContract, CopiesKeepTheTimeAndRefuseWhatTheyMust) {
  ASSERT_TRUE(files_.WriteFileAtomic(At(L"a"), "A"));
  ASSERT_TRUE(files_.WriteFileAtomic(At(L"b"), "B"));
  // With true as the last argument a target that exists is refused and keeps its bytes; with
  // false, further down, the same copy replaces it.
  EXPECT_EQ(files_.CopySingleFile(At(L"a"), At(L"b"), true), CopyResult::kTargetExists);
  EXPECT_EQ(Read(L"b"), "B");
  EXPECT_EQ(files_.CopySingleFile(At(L"a"), At(L"no") + kSep + L"b", false), CopyResult::kPathNotFound);
  EXPECT_EQ(files_.CopySingleFile(At(L"none"), At(L"c"), false), CopyResult::kFailed);
  // A copy onto itself that emptied its target first would lose the source, so it has to be
  // refused.
  EXPECT_EQ(files_.CopySingleFile(At(L"a"), At(L"a"), false), CopyResult::kFailed);
  EXPECT_EQ(files_.CopySingleFile(At(L"a"), At(L"b"), false), CopyResult::kCopied);
  EXPECT_EQ(Read(L"b"), "A");
  // "b" had a time from its own write; the copy must give it the source's time and not the moment
  // of copying.
  EXPECT_EQ(files_.LastWriteTime(At(L"a")), files_.LastWriteTime(At(L"b")));
  EXPECT_FALSE(files_.LastWriteTime(root_));
}

TEST_P(FileSystemContract, ListingsDeletionAndEmptyFiles) {
  ASSERT_TRUE(files_.CreateFolder(At(L"d")));
  for (const wchar_t* name : {L"b", L"A", L"c"}) ASSERT_TRUE(files_.WriteFileAtomic(At(L"d") + kSep + name, "x"));
  ASSERT_TRUE(files_.CreateFolder(At(L"d") + kSep + L"Sub"));
  // Case is ignored, with the folder sorted among the files. By plain code units "Sub" would come
  // before "b".
  EXPECT_EQ(Names(L"d"), (std::vector<std::wstring>{L"A", L"b", L"c", L"Sub"}));
  EXPECT_FALSE(files_.TryListFolder(At(L"none")));
  // The folder still holds three files and a subfolder, so a removal that took its content along
  // would show as success here.
  EXPECT_FALSE(files_.RemoveEmptyFolder(At(L"d")));
  EXPECT_TRUE(files_.DeleteSingleFile(At(L"d") + kSep + L"b"));
  EXPECT_FALSE(files_.DeleteSingleFile(At(L"d") + kSep + L"b"));
  EXPECT_FALSE(files_.DeleteSingleFile(At(L"d") + kSep + L"Sub")) << "a folder is no file";
  EXPECT_TRUE(files_.RemoveEmptyFolder(At(L"d") + kSep + L"Sub"));
  // With false a file that is there is left alone and the call fails; with true it is emptied,
  // which is why "e" is given text before the last call.
  EXPECT_TRUE(files_.CreateEmptyFile(At(L"e"), false));
  EXPECT_FALSE(files_.CreateEmptyFile(At(L"e"), false));
  ASSERT_TRUE(files_.WriteFileAtomic(At(L"e"), "full"));
  EXPECT_TRUE(files_.CreateEmptyFile(At(L"e"), true));
  EXPECT_EQ(Read(L"e"), "");
}

TEST_P(FileSystemContract, AppendingAFileAndIdentities) {
  ASSERT_TRUE(files_.WriteFileAtomic(At(L"s"), "S"));
  // The flag tells whether a missing target may be made. The first call fails for want of "t", the
  // second makes it with "S", and the third needs no permission any more and gives "SS".
  EXPECT_FALSE(files_.AppendFileContents(At(L"s"), At(L"t"), false));
  EXPECT_TRUE(files_.AppendFileContents(At(L"s"), At(L"t"), true));
  EXPECT_TRUE(files_.AppendFileContents(At(L"s"), At(L"t"), false));
  EXPECT_EQ(Read(L"t"), "SS");
  // Appending a file to itself could go on reading what it has just written, so it is refused.
  EXPECT_FALSE(files_.AppendFileContents(At(L"s"), At(L"s"), false));
  ASSERT_TRUE(files_.CreateFolder(At(L"f")));
  // "f" has to exist, because a POSIX host resolves "f/.." through the real folder. Both spellings
  // must then give one identity.
  EXPECT_EQ(files_.IdentityOf(At(L"f") + kSep + L".." + kSep + L"s"), files_.IdentityOf(At(L"s")));
  EXPECT_NE(files_.IdentityOf(At(L"s")), files_.IdentityOf(At(L"t")));
  EXPECT_FALSE(files_.IdentityOf(At(L"none")));
}

// Names the runs by file system in the test output; gtest accepts only letters, digits and
// underscores here.
std::string KindName(const testing::TestParamInfo<Kind>& info) {
  static const char* const kNames[] = {"Host", "Memory", "Overlay"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(HostMemoryOverlay, FileSystemContract,
                         testing::Values(Kind::kHost, Kind::kMemory, Kind::kOverlay), KindName);

// Notes the calls that would change the files below without a write:
// moves and locks (a Windows lock makes a file beside its target).
class MovesAndLocksSeen : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  // Noted before it is passed on, so an attempt that fails below is seen too.
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    seen.push_back(L"move " + source);
    return inner_.MoveSingleFile(source, target);
  }
  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override {
    seen.push_back(L"lock " + path);
    return inner_.LockForChange(path);
  }
  std::vector<std::wstring> seen;
};

// What a dry run writes stays in front of the file system below it.
TEST(OverlayFileSystem, NothingReachesTheFileSystemBelow) {
  MemoryFileSystem memory;
  memory.PutFile(kMemoryRoot + L"keep.ini", "old");
  memory.PutFile(kMemoryRoot + L"d" + kSep + L"gone.txt", "x");
  memory.PutFile(kMemoryRoot + L"moved.txt", "m");
  MovesAndLocksSeen below(memory);
  OverlayFileSystem overlay(below);
  EXPECT_TRUE(overlay.LockForChange(kMemoryRoot + L"keep.ini"));
  // The overlay has to do the move in its own records: there.txt gets the bytes of moved.txt,
  // while the file below stays where it is.
  EXPECT_TRUE(overlay.MoveSingleFile(kMemoryRoot + L"moved.txt", kMemoryRoot + L"there.txt"));
  EXPECT_FALSE(overlay.MoveSingleFile(kMemoryRoot + L"there.txt", kMemoryRoot + L"keep.ini")) << "onto a file";
  EXPECT_TRUE(overlay.WriteFileAtomic(kMemoryRoot + L"keep.ini", "new"));
  EXPECT_TRUE(overlay.DeleteSingleFile(kMemoryRoot + L"d" + kSep + L"gone.txt"));
  // "d" is empty only as the overlay sees it, since gone.txt still lies below. Asking the file
  // system below whether the folder is empty would make this fail.
  EXPECT_TRUE(overlay.RemoveEmptyFolder(kMemoryRoot + L"d"));
  EXPECT_TRUE(overlay.CreateFolder(kMemoryRoot + L"n"));
  EXPECT_EQ(overlay.CopySingleFile(kMemoryRoot + L"keep.ini", kMemoryRoot + L"n" + kSep + L"c.ini", true),
            CopyResult::kCopied);

  std::string bytes;
  overlay.ReadWholeFile(kMemoryRoot + L"n" + kSep + L"c.ini", bytes);
  EXPECT_EQ(bytes, "new") << "the copy reads the overlay's own write";
  // Documents are read the large way: it must see the same files.
  TLargeBuffer large;
  EXPECT_EQ(overlay.ReadWholeFileLarge(kMemoryRoot + L"n" + kSep + L"c.ini", large), ReadResult::kOk);
  EXPECT_EQ(large.View(), "new");
  // The buffer still holds "new" from the read above, so the empty view afterwards shows that a
  // missing file clears it.
  EXPECT_EQ(overlay.ReadWholeFileLarge(kMemoryRoot + L"d" + kSep + L"gone.txt", large), ReadResult::kMissing);
  EXPECT_EQ(large.View(), "");
  EXPECT_EQ(overlay.ReadWholeFileLarge(kMemoryRoot + L"n", large), ReadResult::kMissing) << "a folder is no file";
  EXPECT_FALSE(overlay.FileExists(kMemoryRoot + L"d" + kSep + L"gone.txt"));
  EXPECT_FALSE(overlay.IsPlainFile(kMemoryRoot + L"d" + kSep + L"gone.txt"));
  EXPECT_TRUE(overlay.IsPlainFile(kMemoryRoot + L"n" + kSep + L"c.ini"));
  EXPECT_FALSE(overlay.FolderExists(kMemoryRoot + L"d"));
  std::vector<std::wstring> names;
  for (const FolderEntry& entry : ListFolder(overlay, kMemoryRoot)) names.push_back(entry.name);
  // The root below still has d, keep.ini and moved.txt. The merged listing leaves out the removed
  // folder and the moved file, adds n and there.txt, and is sorted as one list.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"keep.ini", L"n", L"there.txt"}));
  overlay.ReadWholeFile(kMemoryRoot + L"there.txt", bytes);
  EXPECT_EQ(bytes, "m");

  EXPECT_EQ(memory.FileBytes(kMemoryRoot + L"keep.ini"), "old");
  EXPECT_EQ(memory.FileBytes(kMemoryRoot + L"d" + kSep + L"gone.txt"), "x");
  EXPECT_EQ(memory.FileBytes(kMemoryRoot + L"moved.txt"), "m");
  EXPECT_FALSE(memory.FolderExists(kMemoryRoot + L"n"));
  // The file checks above cannot show a lock that was taken and released, so the wrapper's record
  // has to be empty as well.
  EXPECT_EQ(below.seen, std::vector<std::wstring>{});
  // Added after the overlay has been in use: paths it has not changed are looked up below at the
  // time of the call, not in a snapshot.
  memory.PutFile(kMemoryRoot + L"below.ini", "from below");
  EXPECT_EQ(overlay.ReadWholeFileLarge(kMemoryRoot + L"below.ini", large), ReadResult::kOk);
  EXPECT_EQ(large.View(), "from below");
}

TEST(MemoryFileSystem, ReadOnlyFilesStay) {
  MemoryFileSystem files;
  files.PutFile(kMemoryRoot + L"r.ini", "R", true);
  EXPECT_FALSE(files.WriteFileAtomic(kMemoryRoot + L"r.ini", "W"));
  EXPECT_FALSE(files.DeleteSingleFile(kMemoryRoot + L"r.ini"));
  EXPECT_EQ(files.CopySingleFile(kMemoryRoot + L"r.ini", kMemoryRoot + L"copy", false), CopyResult::kCopied);
  EXPECT_FALSE(files.WriteFileAtomic(kMemoryRoot + L"copy", "W")) << "the attribute travels with the copy";
  // The delete refused above succeeds once the read-only mark is gone, so the mark alone was in
  // its way.
  EXPECT_TRUE(files.ClearAttributes(kMemoryRoot + L"r.ini"));
  EXPECT_TRUE(files.DeleteSingleFile(kMemoryRoot + L"r.ini"));
}

// Commands run on an application whose file system is the memory one change
// only that: the engine has no other way to a file.
TEST(MemoryFileSystem, CommandsChangeOnlyTheMemoryFiles) {
  test::TempDir dir;
  MemoryFileSystem files;
  files.PutFile(kMemoryRoot + L"app.ini", "[S]\r\nold=1\r\n");
  files.PutFile(kMemoryRoot + L"tree" + kSep + L"in" + kSep + L"x.txt", "X");
  // Both folders of the context are the real, empty temporary folder, so a file the engine made
  // there past the memory file system would show in the listing at the end.
  HostContext host{dir.path(), dir.path()};
  // The context holds a plain pointer, so files has to outlive app; being declared first, it is
  // destroyed last.
  host.fileSystem = &files;
  AppContext app(host);
  test::LogRecorder log(app.Progress);
  PresetRun run(app);
  // The names in the sections are relative and resolve against the folder passed here, so the
  // results appear under kMemoryRoot.
  ProcessSection(run, L"im|app.ini|S", {L"new=2"}, kMemoryRoot, L"");
  ProcessSection(run, L"fC", {L"tree\\|copy\\"}, kMemoryRoot, L"");
  ProcessSection(run, L"fe", {L"made.txt|"}, kMemoryRoot, L"");
  EXPECT_EQ(files.FileBytes(kMemoryRoot + L"app.ini"), "[S]\r\nold=1\r\nnew=2\r\n\r\n");
  EXPECT_EQ(files.FileBytes(kMemoryRoot + L"copy" + kSep + L"in" + kSep + L"x.txt"), "X");
  EXPECT_EQ(files.FileBytes(kMemoryRoot + L"made.txt"), "");
  EXPECT_TRUE(ListFolder(SystemFileSystem(), dir.path()).empty());
}

}  // namespace
}  // namespace zv
