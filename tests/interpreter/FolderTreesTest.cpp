/*
 * Exercises copying, updating, moving and deleting folder trees, plus the single-file and mask
 * helpers, against real files on disk. Each test builds a small tree in its own TempDir, calls one
 * of the operations through SystemFileSystem() or directly, and then reads the disk back, so the
 * return value and the resulting files are checked separately. Contents such as "A" or "old" show
 * which copy of a file survived. Folder arguments end in a backslash, and the tests that need
 * symbolic links are built only off Windows.
 */
#include "interpreter/FolderTrees.h"
#include "platform/HostFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/PathUtils.h"
#include "platform/HostFiles.h"
#include "support/TempDir.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The tests spell paths with backslashes; this converts them so that std::filesystem can be used
// directly for permissions, times and links.
fs::path FsPath(const std::wstring& path) { return fs::path(NativePath(path)); }

void MakeReadOnly(const std::wstring& path) {
  // perm_options::remove takes away only the three write bits, so the entry stays readable and its
  // contents can still be checked.
  fs::permissions(FsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Looks at the owner's write bit alone. fs::status follows links, so for a link the answer is
// about what it leads to.
bool IsReadOnly(const std::wstring& path) {
  return (fs::status(FsPath(path)).permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Gives the file a last-write time `hours` away from now.
void SetAge(const std::wstring& path, int hours) {
  // The hours are subtracted, so a positive value puts the file in the past: 48 makes it two days
  // old.
  fs::last_write_time(FsPath(path), fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

// A small tree: two files at the top, one in a sub-folder, one two levels down.
void MakeTree(const TempDir& dir, const std::wstring& root) {
  // The root is relative to the TempDir. No folder is created first, so WriteBytes has to make the
  // missing ones, here sub and sub\deep.
  dir.WriteBytes(root + L"\\a.txt", "A");
  dir.WriteBytes(root + L"\\b.ini", "B");
  dir.WriteBytes(root + L"\\sub\\c.txt", "C");
  dir.WriteBytes(root + L"\\sub\\deep\\d.txt", "D");
}

TEST(CopyFolderTree, CopiesEveryLevelAndCreatesTheTargetPath) {
  TempDir dir;
  MakeTree(dir, L"src");
  // A folder with no files has nothing that would create it as a side effect, so it shows that
  // folders are copied in their own right.
  dir.MakeFolder(L"src\\empty");
  ASSERT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"out\\x\\"), false, false));
  EXPECT_EQ(dir.ReadBytes(L"out\\x\\a.txt"), "A");
  EXPECT_EQ(dir.ReadBytes(L"out\\x\\sub\\deep\\d.txt"), "D");
  EXPECT_TRUE(FolderExists(dir.Path(L"out\\x\\empty")));
  EXPECT_EQ(dir.ReadBytes(L"src\\sub\\c.txt"), "C");
  // A missing source must fail before the target path is made, otherwise an empty out2 would be
  // left behind.
  EXPECT_FALSE(CopyFolderTree(SystemFileSystem(), dir.Path(L"missing\\"), dir.Path(L"out2\\"), false, false));
  EXPECT_FALSE(dir.Exists(L"out2"));
}

TEST(CopyFolderTree, OverwriteDecidesWhetherExistingFilesAreReplaced) {
  TempDir dir;
  MakeTree(dir, L"src");
  dir.WriteBytes(L"dst\\sub\\c.txt", "old");
  // The last argument is the overwrite flag. With false an existing file is left alone, yet the
  // copy still counts as successful and the missing files around it are filled in.
  ASSERT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), false, false));
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\c.txt"), "old");
  EXPECT_EQ(dir.ReadBytes(L"dst\\a.txt"), "A");
  ASSERT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), false, true));
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\c.txt"), "C");
}

TEST(CopyFolderTree, AnyFailedEntryFailsTheCopyAndOnlyStopOnFailureEndsIt) {
  TempDir dir;
  MakeTree(dir, L"src");
  dir.MakeFolder(L"dst\\a.txt");  // a folder where a file must go
  EXPECT_FALSE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), false, true));
  // The entry that could not be written makes the result false, but with the stop flag off its
  // neighbours and the deeper levels still arrive.
  EXPECT_EQ(dir.ReadBytes(L"dst\\b.ini"), "B");
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\deep\\d.txt"), "D");
  TempDir other;
  other.WriteBytes(L"src\\a.txt", "A");
  other.MakeFolder(L"dst\\a.txt");
  EXPECT_FALSE(CopyFolderTree(SystemFileSystem(), other.Path(L"src\\"), other.Path(L"dst\\"), true, true));
}

TEST(CopyFolderTree, IntoItsOwnSubFolderCopiesOnce) {
  TempDir dir;
  MakeTree(dir, L"src");
  // The target is created inside the tree being read. If the walk entered it, the copy would find
  // itself and nest as src\src\src and deeper.
  ASSERT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"src\\src\\"), false, false));
  EXPECT_EQ(dir.ReadBytes(L"src\\src\\a.txt"), "A");
  EXPECT_EQ(dir.ReadBytes(L"src\\src\\sub\\deep\\d.txt"), "D");
  EXPECT_FALSE(dir.Exists(L"src\\src\\src"));
  // A second run copies the tree, not the first copy inside it.
  ASSERT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"src\\sub\\back\\"), false, true));
  // The first copy is by now ordinary content of src, so it is carried along as back\src. Only the
  // current target, sub\back, is left out of its own copy.
  EXPECT_TRUE(dir.Exists(L"src\\sub\\back\\src\\a.txt"));
  EXPECT_FALSE(dir.Exists(L"src\\sub\\back\\sub\\back"));
  EXPECT_FALSE(dir.Exists(L"src\\sub\\back\\src\\src"));
}

TEST(CopyFolderTree, OntoItselfChangesNothing) {
  TempDir dir;
  MakeTree(dir, L"src");
  // Overwriting is on, so a file that was opened for writing before being recognised as its own
  // source would lose its contents.
  EXPECT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"src\\"), false, true));
  EXPECT_EQ(dir.ReadBytes(L"src\\a.txt"), "A");
  // The three entries are a.txt, b.ini and sub; a fourth would mean that the copy had left
  // something extra.
  EXPECT_EQ(ListFolder(SystemFileSystem(), dir.Path(L"src")).size(), 3u);
}

TEST(UpdateFolderTree, ReplacesOnlyOlderFilesAtEveryLevel) {
  TempDir dir;
  MakeTree(dir, L"src");
  dir.WriteBytes(L"dst\\a.txt", "older");
  dir.WriteBytes(L"dst\\sub\\c.txt", "newer");
  // The two files are aged in opposite directions: dst\a.txt becomes older than its source and is
  // replaced, while src\sub\c.txt becomes older than its target and must not win.
  SetAge(dir.Path(L"dst\\a.txt"), 48);
  SetAge(dir.Path(L"src\\sub\\c.txt"), 48);
  ASSERT_TRUE(UpdateFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), false, false));
  EXPECT_EQ(dir.ReadBytes(L"dst\\a.txt"), "A");
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\c.txt"), "newer");
  // With the last argument false, files and folders that the target lacks are not added; the
  // second call passes true and brings them in.
  EXPECT_FALSE(dir.Exists(L"dst\\b.ini"));
  EXPECT_FALSE(dir.Exists(L"dst\\sub\\deep"));
  ASSERT_TRUE(UpdateFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), false, true));
  EXPECT_EQ(dir.ReadBytes(L"dst\\b.ini"), "B");
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\deep\\d.txt"), "D");
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\c.txt"), "newer");
}

TEST(DeleteFolderTree, ClearAttributesRemovesReadOnlyEntries) {
  TempDir dir;
  MakeTree(dir, L"t");
  MakeReadOnly(dir.Path(L"t\\a.txt"));
  MakeReadOnly(dir.Path(L"t\\sub\\deep\\d.txt"));
  // On POSIX systems, removing an entry needs write permission on its folder, so clearing d.txt
  // alone is not enough: deep has to be made writable before its contents can go.
  MakeReadOnly(dir.Path(L"t\\sub\\deep"));
  // Without clearing, a read-only file is a failure even where the system would allow its removal,
  // as POSIX does in a writable folder. The remaining entries are still deleted, so b.ini goes.
  EXPECT_FALSE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"t\\"), false, false, true));
  EXPECT_TRUE(dir.Exists(L"t\\a.txt"));
  EXPECT_FALSE(dir.Exists(L"t\\b.ini"));
  EXPECT_TRUE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"t\\"), true, false, true));
  EXPECT_FALSE(dir.Exists(L"t"));
  // The folder is already gone here, and deleting a missing tree reports failure rather than
  // success.
  EXPECT_FALSE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"t\\"), true, false, true));
}

TEST(DeleteFolderTree, WithoutRemoveFolderKeepsTheFolderEmpty) {
  TempDir dir;
  MakeTree(dir, L"t");
  EXPECT_TRUE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"t\\"), true, true, false));
  EXPECT_TRUE(FolderExists(dir.Path(L"t")));
  EXPECT_TRUE(ListFolder(SystemFileSystem(), dir.Path(L"t")).empty());
}

#ifndef _WIN32
TEST(DeleteFolderTree, RemovesLinksWithoutFollowingThem) {
  TempDir dir;
  MakeTree(dir, L"keep");
  dir.WriteBytes(L"t\\f.txt", "x");
  fs::create_directory_symlink(FsPath(dir.Path(L"keep")), FsPath(dir.Path(L"t\\folderLink")));
  fs::create_symlink(FsPath(dir.Path(L"keep\\a.txt")), FsPath(dir.Path(L"t\\fileLink")));
  // This file can be reached from t only through folderLink. Attribute clearing is on in the call
  // below, so it would lose its read-only state if the clearing passed through the link.
  MakeReadOnly(dir.Path(L"keep\\b.ini"));
  EXPECT_TRUE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"t\\"), true, false, true));
  EXPECT_FALSE(dir.Exists(L"t"));
  EXPECT_EQ(dir.ReadBytes(L"keep\\sub\\deep\\d.txt"), "D");
  EXPECT_EQ(dir.ReadBytes(L"keep\\a.txt"), "A");
  EXPECT_TRUE(IsReadOnly(dir.Path(L"keep\\b.ini")));
}

// Links are copied through and removed, never followed by the deletion;
// one that leads to a file the target kept stays, so the file can still be
// found where it was reported.
TEST(MoveFolderTree, KeepsTheLinksThatLeadToKeptFiles) {
  TempDir dir;
  MakeTree(dir, L"elsewhere");
  dir.WriteBytes(L"other\\o.txt", "O");
  dir.WriteBytes(L"src\\f.txt", "F");
  fs::create_directory_symlink(FsPath(dir.Path(L"elsewhere")), FsPath(dir.Path(L"src\\kept")));
  fs::create_directory_symlink(FsPath(dir.Path(L"other")), FsPath(dir.Path(L"src\\moved")));
  // Because overwriting is off, this existing file blocks one file behind the kept link. Nothing
  // blocks the one behind moved, so the two links end differently.
  dir.WriteBytes(L"dst\\kept\\sub\\c.txt", "old C");
  std::vector<KeptFile> kept;
  // A file the target kept is not a failure: the move returns true and lists the file in kept
  // instead.
  EXPECT_TRUE(MoveFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), true, false, kept));
  ASSERT_EQ(kept.size(), 1u);
  // The source is reported by its path through the link, not by its place under elsewhere, which
  // is why src\kept has to survive for that path to work.
  EXPECT_EQ(kept[0].source, dir.Path(L"src\\kept\\sub\\c.txt"));
  EXPECT_EQ(kept[0].target, dir.Path(L"dst\\kept\\sub\\c.txt"));
  EXPECT_EQ(dir.ReadBytes(L"src\\kept\\sub\\c.txt"), "C");
  EXPECT_EQ(dir.ReadBytes(L"dst\\kept\\sub\\c.txt"), "old C");
  EXPECT_EQ(dir.ReadBytes(L"dst\\kept\\a.txt"), "A");
  EXPECT_EQ(dir.ReadBytes(L"dst\\moved\\o.txt"), "O");
  EXPECT_EQ(dir.ReadBytes(L"other\\o.txt"), "O");  // behind a link that went
  EXPECT_FALSE(dir.Exists(L"src\\moved"));
  EXPECT_FALSE(dir.Exists(L"src\\f.txt"));
}

TEST(CopyFolderTree, ALinkBackUpTheTreeIsNotFollowedAgain) {
  TempDir dir;
  MakeTree(dir, L"src");
  // The link leads back to src, so following it would give sub\loop\sub\loop and so on without
  // end. Skipping it does not make the copy fail.
  fs::create_directory_symlink(FsPath(dir.Path(L"src")), FsPath(dir.Path(L"src\\sub\\loop")));
  EXPECT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"src\\"), dir.Path(L"dst\\"), false, false));
  EXPECT_EQ(dir.ReadBytes(L"dst\\sub\\c.txt"), "C");
  EXPECT_FALSE(dir.Exists(L"dst\\sub\\loop\\a.txt"));
}
#endif

TEST(AppendFileContents, AppendsEveryChunkAtTheEnd) {
  TempDir dir;
  std::string big;
  // Running numbers make each stretch of the data different, so a lost, repeated or swapped chunk
  // would show. The loop stops at the first size of at least 716817, which gives 716822 bytes, not
  // a whole number of kilobytes.
  for (int i = 0; big.size() < 700 * 1024 + 17; ++i) big += std::to_string(i) + ",";
  dir.WriteBytes(L"src.bin", big);
  dir.WriteBytes(L"dst.bin", "head:");
  ASSERT_TRUE(AppendFileContents(dir.Path(L"src.bin"), dir.Path(L"dst.bin"), false));
  EXPECT_EQ(dir.ReadBytes(L"dst.bin"), "head:" + big);
  // The last argument allows a missing target to be created; the appended data is then its whole
  // content.
  ASSERT_TRUE(AppendFileContents(dir.Path(L"src.bin"), dir.Path(L"new.bin"), true));
  EXPECT_EQ(dir.ReadBytes(L"new.bin"), big);
}

TEST(AppendFileContents, FailsWithoutTouchingAnything) {
  TempDir dir;
  dir.WriteBytes(L"src.txt", "abc");
  EXPECT_FALSE(AppendFileContents(dir.Path(L"src.txt"), dir.Path(L"missing.txt"), false));
  EXPECT_FALSE(dir.Exists(L"missing.txt"));
  // Creation is allowed here, but the source is missing, so the target must not be made before the
  // source is known to be usable.
  EXPECT_FALSE(AppendFileContents(dir.Path(L"none.txt"), dir.Path(L"made.txt"), true));
  EXPECT_FALSE(dir.Exists(L"made.txt"));
  // Appending a file to itself is refused; otherwise the reading could keep meeting the bytes just
  // written.
  EXPECT_FALSE(AppendFileContents(dir.Path(L"src.txt"), dir.Path(L"src.txt"), true));
  EXPECT_EQ(dir.ReadBytes(L"src.txt"), "abc");
}

TEST(MatchingFiles, MatchesNamesWithoutCaseAndSkipsFolders) {
  TempDir dir;
  dir.WriteBytes(L"a.TXT", "");
  dir.WriteBytes(L"b.txt", "");
  dir.WriteBytes(L"c.ini", "");
  dir.WriteBytes(L"README", "");
  dir.MakeFolder(L"folder.txt");
  // Reduces the returned paths to bare names and sorts them, since the order of a folder listing
  // is not something to rely on.
  auto names = [&](const std::wstring& mask) {
    std::vector<std::wstring> result;
    for (const auto& file : MatchingFiles(SystemFileSystem(), dir.Path(mask))) result.push_back(LastPathComponent(file));
    std::sort(result.begin(), result.end());
    return result;
  };
  EXPECT_EQ(names(L"*.txt"), (std::vector<std::wstring>{L"a.TXT", L"b.txt"}));
  EXPECT_EQ(names(L"?.ini"), (std::vector<std::wstring>{L"c.ini"}));
  // The mask *.* also takes README, which has no dot. README comes first because the sort compares
  // character codes, where capitals precede small letters.
  EXPECT_EQ(names(L"*.*"), (std::vector<std::wstring>{L"README", L"a.TXT", L"b.txt", L"c.ini"}));
  EXPECT_EQ(names(L"b.txt"), (std::vector<std::wstring>{L"b.txt"}));
  EXPECT_TRUE(names(L"none.txt").empty());
  EXPECT_TRUE(names(L"missing\\*.txt").empty());
}

TEST(DeleteMatchingFiles, LeavesReadOnlyFiles) {
  TempDir dir;
  dir.WriteBytes(L"a.txt", "");
  dir.WriteBytes(L"ro.txt", "");
  dir.WriteBytes(L"c.ini", "");
  MakeReadOnly(dir.Path(L"ro.txt"));
  // One read-only match makes the result false, but the other matches are deleted all the same,
  // whichever is met first.
  EXPECT_FALSE(DeleteMatchingFiles(SystemFileSystem(), dir.Path(L"*.txt")));
  EXPECT_FALSE(dir.Exists(L"a.txt"));
  EXPECT_TRUE(dir.Exists(L"ro.txt"));
  EXPECT_TRUE(dir.Exists(L"c.ini"));
  EXPECT_TRUE(DeleteMatchingFiles(SystemFileSystem(), dir.Path(L"c.ini")));
  EXPECT_FALSE(dir.Exists(L"c.ini"));
}

TEST(CopyFileMakingPath, CreatesTheMissingFolderOnlyForARealSource) {
  TempDir dir;
  dir.WriteBytes(L"a.txt", "A");
  ASSERT_TRUE(CopyFileMakingPath(SystemFileSystem(), dir.Path(L"a.txt"), dir.Path(L"x\\y\\a.txt"), true));
  EXPECT_EQ(dir.ReadBytes(L"x\\y\\a.txt"), "A");
  // The last argument refuses an existing target, so repeating the call that just succeeded now
  // fails.
  EXPECT_FALSE(CopyFileMakingPath(SystemFileSystem(), dir.Path(L"a.txt"), dir.Path(L"x\\y\\a.txt"), true));
  EXPECT_FALSE(CopyFileMakingPath(SystemFileSystem(), dir.Path(L"none.txt"), dir.Path(L"z\\a.txt"), false));
  EXPECT_FALSE(dir.Exists(L"z"));
}

TEST(CopySingleFile, KeepsTheWriteTimeAndTheReadOnlyState) {
  TempDir dir;
  dir.WriteBytes(L"a.txt", "A");
  // With a time 30 hours back, a copy stamped with the current time could not pass for one that
  // kept the original's.
  SetAge(dir.Path(L"a.txt"), 30);
  MakeReadOnly(dir.Path(L"a.txt"));
  ASSERT_EQ(CopySingleFile(dir.Path(L"a.txt"), dir.Path(L"b.txt"), true), CopyResult::kCopied);
  EXPECT_EQ(LastWriteTime(dir.Path(L"a.txt")), LastWriteTime(dir.Path(L"b.txt")));
  EXPECT_TRUE(IsReadOnly(dir.Path(L"b.txt")));
  // A read-only target is not replaced.
  dir.WriteBytes(L"c.txt", "C");
  // Replacing is allowed by the last argument, so it is the read-only state b.txt took over from
  // a.txt that blocks this copy.
  EXPECT_EQ(CopySingleFile(dir.Path(L"c.txt"), dir.Path(L"b.txt"), false), CopyResult::kFailed);
  EXPECT_EQ(dir.ReadBytes(L"b.txt"), "A");
}

TEST(CopySingleFile, RefusesAFileOntoItselfAndUnreadableSources) {
  TempDir dir;
  dir.WriteBytes(L"a.txt", "keep me");
  EXPECT_EQ(CopySingleFile(dir.Path(L"a.txt"), dir.Path(L"a.txt"), false), CopyResult::kFailed);
  EXPECT_EQ(dir.ReadBytes(L"a.txt"), "keep me");
  // A missing target folder has its own result, so a caller can tell it from other failures,
  // create the path and try again.
  EXPECT_EQ(CopySingleFile(dir.Path(L"a.txt"), dir.Path(L"no\\b.txt"), false), CopyResult::kPathNotFound);
  test::UnreadableFile locked(dir.Path(L"locked.ini"));
  EXPECT_EQ(CopySingleFile(dir.Path(L"locked.ini"), dir.Path(L"copy.ini"), false), CopyResult::kFailed);
  // The failed read must not leave an empty or partial target behind.
  EXPECT_FALSE(dir.Exists(L"copy.ini"));
}

TEST(IsSourceNewer, OnlyTwoFilesWithALaterSource) {
  TempDir dir;
  dir.WriteBytes(L"old.txt", "");
  dir.WriteBytes(L"new.txt", "");
  dir.MakeFolder(L"folder");
  // Five hours is far more than the precision of file times, so the comparison cannot end in a tie
  // by accident.
  SetAge(dir.Path(L"old.txt"), 5);
  const struct {
    const wchar_t* source;
    const wchar_t* target;
    bool newer;
  } cases[] = {
      {L"new.txt", L"old.txt", true},  {L"old.txt", L"new.txt", false}, {L"new.txt", L"new.txt", false},
      {L"new.txt", L"none.txt", false}, {L"none.txt", L"old.txt", false}, {L"new.txt", L"folder", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSourceNewer(SystemFileSystem(), dir.Path(c.source), dir.Path(c.target)), c.newer) << c.source << " " << c.target;
}

TEST(IsSameOrInside, JudgesByTheFileSystem) {
  TempDir dir;
  dir.MakeFolder(L"a\\b\\c");
  dir.MakeFolder(L"ab");
  const struct {
    const wchar_t* inner;
    const wchar_t* outer;
    bool inside;
  } cases[] = {
      {L"a\\", L"a\\", true},         {L"a\\b\\c\\", L"a\\", true},     {L"a\\b\\new\\x\\", L"a\\", true},
      {L"ab\\", L"a\\", false},       {L"a\\", L"a\\b\\", false},        {L"a\\b\\..\\..\\ab\\", L"a\\", false},
      {L"ab\\..\\a\\b\\", L"a\\", true}, {L"a\\", L"missing\\", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSameOrInside(SystemFileSystem(), dir.Path(c.inner), dir.Path(c.outer)), c.inside) << c.inner << " in " << c.outer;
}

// Deep enough to pass the classic Windows path limit several times over.
TEST(FolderTrees, LongPathsCopyAndDelete) {
  TempDir dir;
  std::wstring deep = dir.Path(L"long\\");
  // Each round adds a 40-character name and a separator, so twelve rounds give 492 characters on
  // top of the temporary path. The single names stay short; only the whole path is long.
  for (int i = 0; i < 12; ++i) deep += std::wstring(40, static_cast<wchar_t>(L'a' + i)) + kSep;
  ASSERT_GT(deep.size(), 500u);
  ASSERT_TRUE(CreateFolderPath(SystemFileSystem(), deep));
  ASSERT_TRUE(WriteFileAtomic(deep + L"leaf.txt", "leaf"));
  ASSERT_TRUE(CopyFolderTree(SystemFileSystem(), dir.Path(L"long\\"), dir.Path(L"copy\\"), false, false));
  const std::wstring copied = dir.Path(L"copy\\") + deep.substr(dir.Path(L"long\\").size()) + L"leaf.txt";
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(copied, bytes), ReadResult::kOk);
  EXPECT_EQ(bytes, "leaf");
  EXPECT_TRUE(IsSameOrInside(SystemFileSystem(), deep, dir.Path(L"long\\")));
  EXPECT_TRUE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"long\\"), true, true, true));
  EXPECT_TRUE(DeleteFolderTree(SystemFileSystem(), dir.Path(L"copy\\"), true, true, true));
  EXPECT_FALSE(dir.Exists(L"long"));
  EXPECT_FALSE(dir.Exists(L"copy"));
}

}  // namespace
}  // namespace zv
