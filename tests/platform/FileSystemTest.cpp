/*
 * Runs the platform's file calls on real temporary folders and checks both the answers and what is
 * left on disk. The file tests set up their files through a TempDir of their own, act through the
 * free functions or SystemFileSystem(), and then look at the bytes and the folder listing, since a
 * save that works but leaves a stray file is also wrong. Much of it concerns the files a save
 * writes beside its target. Links, permissions and raw bytes are checked on other hosts than
 * Windows only.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/PathUtils.h"
#include "platform/HostFiles.h"
#include "platform/TempNames.h"
#include "platform/Text.h"
#include "support/ProcessIds.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using test::TempDir;

// Keeps the order of the listing, so comparing the result with a literal vector checks the order
// as well as the names.
std::vector<std::wstring> Names(const std::vector<FolderEntry>& entries) {
  std::vector<std::wstring> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

TEST(FileSystem, ReadDistinguishesMissingFolderAndFile) {
  TempDir dir;
  // The length of 3 is needed: from the literal alone the string would end at the NUL and hold
  // just "a".
  dir.WriteBytes(L"f.bin", std::string("a\0b", 3));
  dir.MakeFolder(L"sub");
  std::string bytes = "stale";
  EXPECT_EQ(ReadWholeFile(dir.Path(L"f.bin"), bytes), ReadResult::kOk);
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(dir.Path(L"sub"), bytes), ReadResult::kMissing);
  EXPECT_EQ(ReadWholeFile(dir.Path(L"none"), bytes), ReadResult::kMissing);
  // The first read left three bytes in the string, so finding it empty shows that failing reads do
  // not leave old content behind.
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(FileExists(dir.Path(L"f.bin")));
  EXPECT_FALSE(FileExists(dir.Path(L"sub")));
  EXPECT_TRUE(FolderExists(dir.Path(L"sub")));
  EXPECT_FALSE(FolderExists(dir.Path(L"f.bin")));
}

// The host's calls end a name at its first NUL, so "t.ini\0x" must not
// reach "t.ini", nor "sub\0x" list "sub" (a tree walk would list it for
// ever): a path with a NUL names nothing.
TEST(FileSystem, APathWithANulNamesNothing) {
  TempDir dir;
  dir.WriteBytes(L"t.ini", "keep");
  dir.WriteBytes(L"sub" + std::wstring(1, kSep) + L"f.txt", "f");
  FileSystem& files = SystemFileSystem();
  // Made with a count because a wstring built from the literal L"\0" is empty, and the paths below
  // would then hold no NUL.
  const std::wstring nul(1, L'\0');
  const std::wstring file = dir.Path(L"t.ini") + nul + L"x", folder = dir.Path(L"sub") + nul + L"x";
  std::string bytes;
  EXPECT_EQ(files.ReadWholeFile(file, bytes), ReadResult::kMissing);
  EXPECT_FALSE(files.FileExists(file));
  EXPECT_FALSE(files.FolderExists(folder));
  EXPECT_FALSE(files.TryListFolder(folder));
  EXPECT_FALSE(files.IdentityOf(file));
  EXPECT_FALSE(files.WriteFileAtomic(file, "changed"));
  EXPECT_FALSE(files.AppendToFile(file, "more"));
  EXPECT_FALSE(files.CreateEmptyFile(file, true));
  EXPECT_EQ(files.CopySingleFile(dir.Path(L"sub") + kSep + L"f.txt", file, false), CopyResult::kFailed);
  EXPECT_FALSE(files.DeleteSingleFile(file));
  EXPECT_FALSE(files.RemoveEmptyFolder(folder));
  // A call could return false and still have acted on the name cut at the NUL, so the file and the
  // folder's content are checked too.
  EXPECT_EQ(dir.ReadBytes(L"t.ini"), "keep");
  EXPECT_TRUE(dir.Exists(L"sub" + std::wstring(1, kSep) + L"f.txt"));
}

TEST(FileSystem, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.WriteBytes(L"t.ini", "old");
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"t.ini"), "new content"));
  EXPECT_EQ(dir.ReadBytes(L"t.ini"), "new content");
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"created.ini"), ""));
  EXPECT_TRUE(dir.Exists(L"created.ini"));
  // Lists the whole folder: a temporary file left by either write would be a third name.
  EXPECT_EQ(Names(ListFolder(SystemFileSystem(), dir.path())), (std::vector<std::wstring>{L"created.ini", L"t.ini"}));
}

// The file a save or copy writes beside its target has a name of its own
// that fits where the target's does, however near the longest a name can
// be the target's is.
TEST(FileSystem, AFileWithALongNameIsSavedAndCopiedOver) {
  const std::wstring cyrillic(120, L'\u0436');  // 240 bytes in UTF-8
  // Names of 250 and 244 characters leave 5 and 11 below a limit of 255, less than an ending such
  // as ".zvtmp-42-a1b2c3" (16) takes. The Cyrillic one has few characters but many bytes, so where
  // the limit is in bytes an ending measured in characters would wrongly seem to fit.
  for (const std::wstring& name : {std::wstring(250, L'a'), std::wstring(240, L'b') + L".ini", cyrillic}) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.Path(name), "first")) << name.size();
    ASSERT_TRUE(WriteFileAtomic(dir.Path(name), "second")) << name.size();
    EXPECT_EQ(dir.ReadBytes(name), "second");
    dir.WriteBytes(L"s", "copied");
    EXPECT_EQ(CopySingleFile(dir.Path(L"s"), dir.Path(name), false), CopyResult::kCopied) << name.size();
    EXPECT_EQ(dir.ReadBytes(name), "copied");
    // The two entries are the target and the copy's source.
    EXPECT_EQ(ListFolder(SystemFileSystem(), dir.path()).size(), 2u) << "nothing is left beside it";
  }
}

// The backup of an in-place save killed half-way goes with the next save
// once its target is whole: it holds the backup's text (the rewrite had not
// begun) or the new text the backup's name hashes. A target cut short
// keeps it, as does a save under way.
TEST(FileSystem, TheNextSaveRemovesBackupsOfDeadProcessesWhoseTargetIsWhole) {
  const std::wstring dead = std::to_wstring(test::DeadProcessId()), live = std::to_wstring(test::CurrentProcessId());
  // Each backup holds "old". The first target equals it and the second matches the hash, so
  // neither needs the backup. "ne" is neither text, which leaves the backup as the one whole copy.
  // In the last case no hash can confirm "new", so the backup stays.
  struct Case {
    std::string target;
    std::wstring hash;
    bool removed;
  } cases[] = {
      {"old", TextHash("new"), true},
      {"new", TextHash("new"), true},
      {"ne", TextHash("new"), false},
      {"new", std::wstring(kUnknownTextHash), false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The name is spelled out by hand, so a change of layout that would leave existing backups
    // unrecognised fails here.
    const std::wstring deadBackup = L"t.ini.zvbak-" + dead + L"-" + c.hash + L"-a1b2c3";
    const std::wstring liveBackup = L"t.ini.zvbak-" + live + L"-" + c.hash + L"-a1b2c3";
    dir.WriteBytes(L"t.ini", c.target);
    for (const std::wstring& name : {deadBackup, liveBackup}) dir.WriteBytes(name, "old");
    // The target has to be judged before this text replaces it: afterwards it would match neither
    // the backup's text nor the hash, and no backup would go.
    ASSERT_TRUE(WriteFileAtomic(dir.Path(L"t.ini"), "[A]\r\n"));
    EXPECT_EQ(dir.Exists(deadBackup), !c.removed) << c.target;
    EXPECT_TRUE(dir.Exists(liveBackup)) << c.target;
  }
}

TEST(FileSystem, AtomicWriteRefusesReadOnlyTargetAndMissingFolder) {
  TempDir dir;
  dir.WriteBytes(L"ro.ini", "keep");
  // On POSIX a rename over this file would succeed all the same, because it needs write access to
  // the folder and not to the file. The refusal below therefore has to come from a look at the
  // target's own permissions.
  std::filesystem::permissions(NativePath(dir.Path(L"ro.ini")),
                               std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  EXPECT_FALSE(WriteFileAtomic(dir.Path(L"ro.ini"), "changed"));
  EXPECT_EQ(dir.ReadBytes(L"ro.ini"), "keep");
  EXPECT_FALSE(WriteFileAtomic(dir.Path(L"no\\such\\folder.ini"), "x"));
  // One entry means that neither refused write left a temporary file and that the second made no
  // folders on its way.
  EXPECT_EQ(ListFolder(SystemFileSystem(), dir.path()).size(), 1u);
  EXPECT_TRUE(ListFolder(SystemFileSystem(), dir.path())[0].isReadOnly);
}

TEST(FileSystem, ListFolderKindsAndOrder) {
  TempDir dir;
  dir.WriteBytes(L"b.zv", "");
  dir.WriteBytes(L"A.zv", "");
  dir.WriteBytes(L"c.zv", "");
  dir.MakeFolder(L"Beta");
  const auto entries = ListFolder(SystemFileSystem(), dir.path());
  ASSERT_EQ(entries.size(), 4u);
#ifndef _WIN32
  // Case is ignored and folders stand among the files: "b.zv" comes before "Beta" because '.'
  // sorts before 'e'. By plain code units "Beta" would come before "b.zv".
  EXPECT_EQ(Names(entries), (std::vector<std::wstring>{L"A.zv", L"b.zv", L"Beta", L"c.zv"}));
#endif
  for (const auto& e : entries) EXPECT_EQ(e.isFolder, e.name == L"Beta") << e.name;
  // ListFolder answers a missing folder with an empty list, so a caller that must tell it from a
  // folder with nothing in it needs TryListFolder, which gives no value for the first and an empty
  // list for the second.
  EXPECT_TRUE(ListFolder(SystemFileSystem(), dir.Path(L"missing")).empty());
  EXPECT_FALSE(TryListFolder(dir.Path(L"missing")).has_value());
  EXPECT_FALSE(TryListFolder(dir.Path(L"b.zv")).has_value());
  dir.MakeFolder(L"empty");
  ASSERT_TRUE(TryListFolder(dir.Path(L"empty")).has_value());
  EXPECT_TRUE(TryListFolder(dir.Path(L"empty"))->empty());
}

TEST(FileSystem, CreateFolderPathMakesParents) {
  TempDir dir;
  EXPECT_TRUE(CreateFolderPath(SystemFileSystem(), dir.Path(L"a\\b\\c\\")));
  EXPECT_TRUE(FolderExists(dir.Path(L"a\\b\\c")));
  // A folder that is already there counts as success, both for a whole path and for a single
  // folder.
  EXPECT_TRUE(CreateFolderPath(SystemFileSystem(), dir.Path(L"a\\b")));
  EXPECT_TRUE(CreateFolder(dir.Path(L"a")));
}

TEST(FileSystem, ProgramAndCurrentFolderEndWithSeparator) {
  EXPECT_TRUE(IsPathSep(ProgramFolder().back()));
  EXPECT_TRUE(IsPathSep(CurrentFolder().back()));
  EXPECT_TRUE(IsAbsolutePath(ProgramFolder()));
}

#ifndef _WIN32
TEST(FileSystem, WritingThroughALinkChangesItsTarget) {
  TempDir dir;
  dir.WriteBytes(L"real.ini", "old");
  // The link's text is relative, so it has to be resolved from the link's own folder and not from
  // the current one.
  std::filesystem::create_symlink("real.ini", NativePath(dir.Path(L"link.ini")));
  EXPECT_TRUE(IsPlainFile(dir.Path(L"link.ini")));
  // A rename onto link.ini itself would put a plain file in the link's place and leave real.ini
  // with its old text.
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"link.ini"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(NativePath(dir.Path(L"link.ini"))));
  EXPECT_EQ(dir.ReadBytes(L"real.ini"), "new");
}

TEST(FileSystem, ListFolderMarksLinks) {
  TempDir dir;
  dir.WriteBytes(L"real\\f.txt", "x");
  std::filesystem::create_directory_symlink("real", NativePath(dir.Path(L"folderLink")));
  std::filesystem::create_symlink("real/f.txt", NativePath(dir.Path(L"fileLink")));
  for (const auto& e : ListFolder(SystemFileSystem(), dir.path())) {
    // folderLink is a link and a folder at once: isLink tells about the entry itself, isFolder
    // about what it leads to.
    EXPECT_EQ(e.isLink, e.name != L"real") << e.name;
    EXPECT_EQ(e.isFolder, e.name != L"fileLink") << e.name;
  }
}

TEST(FileSystem, AtomicWriteKeepsPermissions) {
  TempDir dir;
  dir.WriteBytes(L"p.ini", "old");
  const auto file = NativePath(dir.Path(L"p.ini"));
  // Owner-only access differs from what a new file usually gets, so a replacement that does not
  // take over the old mode shows.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"p.ini"), "new"));
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
#endif

TEST(Text, AnsiRoundTripsEveryByte) {
  std::string all;
  // The bytes from 0x80 up, in this order, are not valid UTF-8, so the conversion has to carry
  // invalid bytes through and back. NUL is left out.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
#ifndef _WIN32
  EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
#endif
  EXPECT_EQ(WideToAnsi(AnsiToWide("plain ascii")), "plain ascii");
  EXPECT_EQ(CharToLower(L'\u0416'), L'\u0436');
  EXPECT_EQ(CharToUpper(L'\u00E9'), L'\u00C9');
}

}  // namespace
}  // namespace zv
