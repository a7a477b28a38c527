#include "interpreter/FileSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Environment.h"
#include "platform/HostFiles.h"
#include "wrappers/OverlayFileSystem.h"
#include "support/LogRecorder.h"
#include "support/NoPlainFiles.h"
#include "support/TempDir.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

std::wstring Message(int number, const std::wstring& argument = L"") {
  return FormatLogMessage(DefaultLogMessages()[static_cast<size_t>(number)], argument);
}

class FileSections : public ::testing::Test {
 protected:
  FileSections() = default;

  // Runs one section with the temporary folder as the default directory, as
  // the section processor hands it over, and gives its log lines.
  Lines Run(const std::wstring& name, const Lines& lines) {
    sink.lines.clear();
    std::wstring rest = name;
    const std::wstring command = CutToken(rest, L"|");
    SectionCall call{run, command, rest, lines, dir.path(), L""};
    ProcessFileSection(call);
    return sink.lines;
  }

  // The path as the engine spells it: the default directory, then the text.
  std::wstring At(const std::wstring& relative) const { return dir.path() + relative; }
  std::string Read(const std::wstring& relative) const { return dir.ReadBytes(relative); }
  bool Has(const std::wstring& relative) const { return dir.Exists(relative); }

  void SetAge(const std::wstring& relative, int hours) const {
    fs::last_write_time(fs::path(NativePath(dir.Path(relative))),
                        fs::file_time_type::clock::now() - std::chrono::hours(hours));
  }
  void MakeReadOnly(const std::wstring& relative) const {
    fs::permissions(fs::path(NativePath(dir.Path(relative))),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  test::TempDir dir;
  MapEnvironment env;
  AppContext app{HostContext{dir.path(), dir.path(), &env}};
  PresetRun run{app};
  test::LogRecorder sink{app.Progress};
};

TEST_F(FileSections, SectionNameGivesTheSourceAndTargetFolders) {
  env.Set(L"WHERE", L"src");
  dir.WriteBytes(L"a.txt", "top");
  dir.WriteBytes(L"src\\a.txt", "src");
  dir.WriteBytes(L"%WHERE%\\a.txt", "literal");
  const struct {
    const wchar_t* name;
    const wchar_t* copy;
    const char* content;
  } cases[] = {
      {L"fC", L"c1.txt", "top"},                  // both the default directory
      {L"fC|src", L"src\\c2.txt", "src"},         // one folder for both
      {L"fC|%WHERE%", L"%WHERE%\\c3.txt", "literal"},  // one field is used as written
      {L"fC|%WHERE%|out", L"out\\c4.txt", "src"},  // two fields are expanded
      {L"fC|src|", L"c5.txt", "src"},             // an empty field is the default directory
      {L"fC||out\\", L"out\\c6.txt", "top"},
      {L"fC|src|out|ignored", L"out\\c7.txt", "src"},
  };
  for (const auto& c : cases) {
    const std::wstring target = LastPathComponent(dir.Path(c.copy));
    EXPECT_TRUE(Run(c.name, {L"a.txt|" + target}).empty()) << c.name;
    EXPECT_EQ(Read(c.copy), c.content) << c.name;
  }
  const std::wstring absolute = dir.Path(L"abs");
  EXPECT_TRUE(Run(L"fC|" + dir.path() + L"src|" + absolute, {L"a.txt|c8.txt"}).empty());
  EXPECT_EQ(Read(L"abs\\c8.txt"), "src");
}

TEST_F(FileSections, MalformedLinesAreReportedAndSkipped) {
  dir.WriteBytes(L"a.txt", "A");
  const struct {
    const wchar_t* section;
    const wchar_t* line;
    std::wstring log;
  } cases[] = {
      {L"fC", L"a.txt|b.txt|c.txt", Message(lmWrongArguments, L"a.txt|b.txt|c.txt")},
      {L"fC", L"a.txt", Message(lmWrongArguments, L"a.txt")},
      {L"f", L"a.txt|b.txt", Message(lmWrongArguments, L"a.txt|b.txt")},
      {L"f", L"a.txt|C|b.txt|c", Message(lmWrongArguments, L"a.txt|C|b.txt|c")},
      {L"f", L"a.txt||b.txt", Message(lmNoAction, L"a.txt||b.txt")},
      {L"f", L"a.txt|X|b.txt", Message(lmNotImplemented)},
      {L"f", L"a.txt|D|b.txt", Message(lmNotImplemented)},
      {L"fD", L"a.txt|b.txt", Message(lmNotImplemented)},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.section, {c.line}), Lines{c.log}) << c.section << " " << c.line;
  EXPECT_FALSE(Has(L"b.txt"));
  // The next line still runs, and only the letter's first character counts.
  EXPECT_EQ(Run(L"f", {L"a.txt|b.txt", L"a.txt|Copy|b.txt"}), Lines{Message(lmWrongArguments, L"a.txt|b.txt")});
  EXPECT_EQ(Read(L"b.txt"), "A");
  EXPECT_TRUE(Run(L"fC", {}).empty());
}

// A line's own letter makes the command it runs: a forbidden prefix that
// covers it skips that line alone.
TEST_F(FileSections, LinesWithTheirOwnLetterPassTheForbiddenTest) {
  dir.WriteBytes(L"victim.txt", "V");
  dir.WriteBytes(L"a.txt", "A");
  app.MainSettings->Forbidden.SetSections(L"fd");
  EXPECT_EQ(Run(L"f", {L"victim.txt|d|", L"a.txt|C|b.txt"}), Lines{Message(lmForbiddenSection)});
  EXPECT_EQ(Read(L"victim.txt"), "V");
  EXPECT_EQ(Read(L"b.txt"), "A");
  app.MainSettings->Forbidden.SetSections(L"f");
  EXPECT_EQ(Run(L"f", {L"a.txt|C|c.txt"}), Lines{Message(lmForbiddenSection)});
  EXPECT_FALSE(Has(L"c.txt"));
}

// The copy family on one file: the source holds "new"; the target is
// missing, older or newer than the source.
TEST_F(FileSections, CopyFamilyOnAFile) {
  enum Target { kNone, kOlder, kNewer };
  const struct {
    wchar_t letter;
    Target target;
    const char* result;  // the target afterwards; "" for missing
    bool sourceKept;
    bool existed;  // message 13
    bool failed;   // message 17
  } cases[] = {
      {L'C', kNone, "new", true, false, false},   {L'C', kNewer, "new", true, false, false},
      {L'c', kNone, "new", true, false, false},   {L'c', kOlder, "old", true, false, true},
      {L'M', kNone, "new", false, false, false},  {L'M', kNewer, "new", false, false, false},
      {L'm', kNone, "new", false, false, false},  {L'm', kOlder, "old", true, true, true},
      {L'U', kNone, "", true, false, false},      {L'U', kOlder, "new", true, false, false},
      {L'U', kNewer, "old", true, false, false},  {L'u', kNone, "new", true, false, false},
      {L'u', kOlder, "new", true, false, false},  {L'u', kNewer, "old", true, false, false},
  };
  for (const auto& c : cases) {
    const std::wstring letter(1, c.letter);
    SCOPED_TRACE(letter + L" " + std::to_wstring(c.target));
    dir.WriteBytes(L"a.txt", "new");
    SetAge(L"a.txt", 10);
    fs::remove(fs::path(NativePath(dir.Path(L"b.txt"))));
    if (c.target != kNone) {
      dir.WriteBytes(L"b.txt", "old");
      SetAge(L"b.txt", c.target == kOlder ? 20 : 1);
    }
    Lines log;
    if (c.existed) log.push_back(Message(lmFileExisted, At(L"b.txt")));
    if (c.failed) log.push_back(Message(lmActionFailed, At(L"a.txt")));
    EXPECT_EQ(Run(L"f" + letter, {L"a.txt|b.txt"}), log);
    EXPECT_EQ(Read(L"b.txt"), c.result);
    EXPECT_EQ(Has(L"a.txt"), c.sourceKept);
  }
}

TEST_F(FileSections, AFailedMoveKeepsTheSource) {
  dir.WriteBytes(L"a.txt", "A");
  dir.MakeFolder(L"b.txt");
  EXPECT_EQ(Run(L"fM", {L"a.txt|b.txt"}), Lines{Message(lmActionFailed, At(L"a.txt"))});
  EXPECT_EQ(Read(L"a.txt"), "A");
  EXPECT_EQ(Run(L"fC", {L"none.txt|x\\none.txt"}), Lines{Message(lmActionFailed, At(L"none.txt"))});
  EXPECT_FALSE(Has(L"x"));
}

TEST_F(FileSections, CopyCreatesTheMissingTargetFolder) {
  dir.WriteBytes(L"a.txt", "A");
  EXPECT_TRUE(Run(L"fc", {L"a.txt|new\\deep\\a.txt"}).empty());
  EXPECT_EQ(Read(L"new\\deep\\a.txt"), "A");
}

TEST_F(FileSections, MaskCopiesEachFileUnderItsOwnName) {
  dir.WriteBytes(L"src\\a.ini", "a");
  dir.WriteBytes(L"src\\b.INI", "b");
  dir.WriteBytes(L"src\\c.txt", "c");
  dir.WriteBytes(L"out\\b.INI", "kept");
  EXPECT_EQ(Run(L"fc|src|out", {L"*.ini|"}), Lines{Message(lmActionFailed, At(L"src") + kSep + L"b.INI")});
  EXPECT_EQ(Read(L"out\\a.ini"), "a");
  EXPECT_EQ(Read(L"out\\b.INI"), "kept");
  EXPECT_FALSE(Has(L"out\\c.txt"));
  EXPECT_TRUE(Run(L"fC|src|out", {L"*.none|"}).empty());
}

TEST_F(FileSections, MaskTargetMustBeAFolderOrAMask) {
  dir.WriteBytes(L"a.txt", "a");
  dir.WriteBytes(L"b.txt", "b");
  EXPECT_EQ(Run(L"fC", {L"*.txt|one.txt"}), Lines{Message(lmWrongArguments, L"*.txt|one.txt")});
  // Both pass the check, but every file would go to that one path.
  // Windows lists a folder in no promised order.
  auto sorted = [](Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  const Lines failedBoth = {Message(lmActionFailed, At(L"a.txt")), Message(lmActionFailed, At(L"b.txt"))};
  EXPECT_EQ(sorted(Run(L"fC", {L"*.txt|out" + std::wstring(1, kSep)})), failedBoth);
  EXPECT_EQ(sorted(Run(L"fC", {L"*.txt|*.bak"})), failedBoth);
  EXPECT_FALSE(Has(L"*.bak"));
}

TEST_F(FileSections, FolderCopiesKeepOrReplaceExistingFiles) {
  dir.WriteBytes(L"src\\a.txt", "A");
  dir.WriteBytes(L"src\\sub\\b.txt", "B");
  dir.WriteBytes(L"out\\src\\a.txt", "old");
  EXPECT_TRUE(Run(L"fC", {L"src\\|out\\"}).empty());  // an explicit target is the folder itself
  EXPECT_EQ(Read(L"out\\sub\\b.txt"), "B");
  EXPECT_TRUE(Run(L"fC||out", {L"src\\|"}).empty());  // an empty one gets the source's name
  EXPECT_EQ(Read(L"out\\src\\a.txt"), "old");
  EXPECT_EQ(Read(L"out\\src\\sub\\b.txt"), "B");
  EXPECT_TRUE(Run(L"fc||out", {L"src\\|"}).empty());
  EXPECT_EQ(Read(L"out\\src\\a.txt"), "A");
}

TEST_F(FileSections, FolderSourceNeedsAFolderTargetWithoutWildcards) {
  dir.MakeFolder(L"src");
  for (const wchar_t* line : {L"src\\|out.txt", L"src\\|o*t\\"})
    EXPECT_EQ(Run(L"fC", {line}), Lines{Message(lmWrongArguments, line)});
  EXPECT_FALSE(Has(L"out.txt"));
}

TEST_F(FileSections, EmptySourceFieldCopiesTheWholeSourceFolder) {
  dir.WriteBytes(L"src\\a.txt", "A");
  EXPECT_TRUE(Run(L"fC|src|out", {L"|"}).empty());
  EXPECT_EQ(Read(L"out\\src\\a.txt"), "A");
  // With one folder for both, the copy lands inside the source, once.
  EXPECT_TRUE(Run(L"fC|src", {L"|"}).empty());
  EXPECT_EQ(Read(L"src\\src\\a.txt"), "A");
  EXPECT_FALSE(Has(L"src\\src\\src"));
}

TEST_F(FileSections, FolderMovesDeleteTheSourceOnlyAfterACompleteCopy) {
  dir.WriteBytes(L"one\\a.txt", "A");
  dir.WriteBytes(L"one\\sub\\b.txt", "B");
  EXPECT_TRUE(Run(L"fM", {L"one\\|moved\\"}).empty());
  EXPECT_EQ(Read(L"moved\\sub\\b.txt"), "B");
  EXPECT_FALSE(Has(L"one"));

  dir.WriteBytes(L"two\\a.txt", "A");
  dir.WriteBytes(L"two\\z.txt", "Z");
  dir.MakeFolder(L"busy\\a.txt");  // one entry cannot be copied
  EXPECT_EQ(Run(L"fM", {L"two\\|busy\\"}), Lines{Message(lmActionFailed, At(L"two\\"))});
  EXPECT_EQ(Read(L"two\\a.txt"), "A");
  EXPECT_EQ(Run(L"fm", {L"two\\|busy\\"}),
            (Lines{Message(lmFolderExisted, At(L"busy\\")), Message(lmActionFailed, At(L"two\\"))}));
  EXPECT_EQ(Read(L"two\\z.txt"), "Z");

  dir.WriteBytes(L"three\\a.txt", "A");
  EXPECT_TRUE(Run(L"fm||far", {L"three\\|"}).empty());
  EXPECT_EQ(Read(L"far\\three\\a.txt"), "A");
  EXPECT_FALSE(Has(L"three"));
}

// The source's version of a file the target kept is not lost: it stays,
// with the folders that hold it, and the log names each such file.
TEST_F(FileSections, AFolderMoveLeavesWhatTheTargetAlreadyHad) {
  using Files = std::vector<std::pair<std::wstring, std::string>>;
  const Files before = {
      {L"src\\a.txt", "new A"},    {L"src\\b.txt", "B"},         {L"src\\sub\\c.txt", "new C"},
      {L"src\\sub\\d.txt", "D"}, {L"src\\gone\\e.txt", "E"}, {L"out\\a.txt", "old A"},
      {L"out\\sub\\c.txt", "old C"},
  };
  for (const auto& [path, bytes] : before) dir.WriteBytes(path, bytes);
  MakeReadOnly(L"src\\b.txt");
  EXPECT_EQ(Run(L"fM", {L"src\\|out\\"}), (Lines{Message(lmFileExisted, At(L"out\\a.txt")),
                                                   Message(lmFileExisted, At(L"out\\sub") + kSep + L"c.txt")}));
  const Files after = {
      {L"out\\a.txt", "old A"},    {L"out\\b.txt", "B"},         {L"out\\sub\\c.txt", "old C"},
      {L"out\\sub\\d.txt", "D"}, {L"out\\gone\\e.txt", "E"}, {L"src\\a.txt", "new A"},
      {L"src\\sub\\c.txt", "new C"},
  };
  for (const auto& [path, bytes] : after) EXPECT_EQ(Read(path), bytes) << path;
  for (const wchar_t* path : {L"src\\b.txt", L"src\\sub\\d.txt", L"src\\gone"}) EXPECT_FALSE(Has(path)) << path;

  // Replacing moves leave nothing behind.
  EXPECT_TRUE(Run(L"fm", {L"src\\|out\\"}).empty());
  EXPECT_FALSE(Has(L"src"));
  EXPECT_EQ(Read(L"out\\sub\\c.txt"), "new C");
}

TEST_F(FileSections, AFolderIsNeverMovedIntoItself) {
  dir.WriteBytes(L"src\\a.txt", "A");
  dir.MakeFolder(L"src\\sub");
  for (const wchar_t* line : {L"src\\|src\\inner\\", L"src\\|src\\", L"src\\sub\\..\\|src\\"}) {
    EXPECT_EQ(Run(L"fm", {line}), Lines{Message(lmWrongArguments, line)}) << line;
    EXPECT_EQ(Read(L"src\\a.txt"), "A");
  }
  EXPECT_EQ(Run(L"fM|src", {L"|"}), Lines{Message(lmWrongArguments, L"|")});
  EXPECT_EQ(Read(L"src\\a.txt"), "A");
  EXPECT_FALSE(Has(L"src\\src"));
}

// A NUL in a path would end the name the system sees: "src<NUL>x\" named
// "src\", and deleting that tree listed "src" below itself for ever.
TEST_F(FileSections, APathWithANulActsOnNothing) {
  dir.WriteBytes(L"src\\sub\\a.txt", "A");
  const std::wstring nul(1, L'\0');
  for (const std::wstring& line :
       {L"src" + nul + L"x\\|d|", L"src\\sub\\a.txt" + nul + L"|d|", L"src\\sub\\a.txt|C|src" + nul + L"x\\"}) {
    Run(L"f", {line});
    EXPECT_EQ(Read(L"src\\sub\\a.txt"), "A");
  }
  EXPECT_FALSE(Has(L"src\\sub\\src"));
}

TEST_F(FileSections, AMoveUpIntoTheParentKeepsASourceItWouldCopyIntoItself) {
  dir.WriteBytes(L"up\\inner\\a.txt", "A");
  EXPECT_TRUE(Run(L"fM", {L"up\\inner\\|up\\"}).empty());
  EXPECT_EQ(Read(L"up\\a.txt"), "A");
  EXPECT_FALSE(Has(L"up\\inner"));

  dir.WriteBytes(L"p\\same\\same\\x.txt", "X");
  EXPECT_EQ(Run(L"fM", {L"p\\same\\|p\\"}), Lines{Message(lmActionFailed, At(L"p\\same\\"))});
  EXPECT_EQ(Read(L"p\\same\\same\\x.txt"), "X");
}

TEST_F(FileSections, FolderCopyFailureIsReportedForcAndm) {
  dir.WriteBytes(L"src\\a.txt", "A");
  dir.MakeFolder(L"out\\a.txt");
  EXPECT_EQ(Run(L"fc", {L"src\\|out\\"}),
            (Lines{Message(lmFolderExisted, At(L"out\\")), Message(lmActionFailed, At(L"src\\"))}));
  EXPECT_EQ(Run(L"fC", {L"missing\\|out\\"}), Lines{Message(lmActionFailed, At(L"missing\\"))});
}

// A tree that was not copied, moved or updated whole is told once, by its
// source folder, however many of its files failed; c and m tell message 14
// first. Here every letter meets a folder where a file goes or an older
// read-only file it may not replace, and the sources stay.
TEST_F(FileSections, FolderTreeFailuresAreReportedOnce) {
  dir.WriteBytes(L"src\\a.txt", "new a");
  dir.WriteBytes(L"src\\b.txt", "new b");
  dir.MakeFolder(L"out\\a.txt");
  dir.WriteBytes(L"out\\b.txt", "old b");
  SetAge(L"out\\b.txt", 10);
  MakeReadOnly(L"out\\b.txt");
  const struct {
    const wchar_t* section;
    bool existed;  // message 14
  } cases[] = {
      {L"fC", false}, {L"fc", true},  {L"fM", false}, {L"fm", true},
      {L"fU", false}, {L"fu", false}, {L"fA", false}, {L"fa", false},
  };
  for (const auto& c : cases) {
    Lines log;
    if (c.existed) log.push_back(Message(lmFolderExisted, At(L"out\\")));
    log.push_back(Message(lmActionFailed, At(L"src\\")));
    EXPECT_EQ(Run(c.section, {L"src\\|out\\"}), log) << c.section;
    EXPECT_EQ(Read(L"src\\a.txt"), "new a") << c.section;
  }
  EXPECT_EQ(Read(L"out\\b.txt"), "old b");
}

TEST_F(FileSections, FolderUpdates) {
  dir.WriteBytes(L"src\\a.txt", "new a");
  dir.WriteBytes(L"src\\b.txt", "new b");
  dir.WriteBytes(L"src\\sub\\c.txt", "new c");
  dir.WriteBytes(L"out\\a.txt", "old a");
  dir.WriteBytes(L"out\\sub\\c.txt", "newer c");
  SetAge(L"out\\a.txt", 10);
  SetAge(L"src\\sub\\c.txt", 10);
  EXPECT_TRUE(Run(L"fu", {L"src\\|out\\"}).empty());
  EXPECT_EQ(Read(L"out\\a.txt"), "new a");
  EXPECT_FALSE(Has(L"out\\b.txt"));
  EXPECT_TRUE(Run(L"fU", {L"src\\|out\\"}).empty());
  EXPECT_EQ(Read(L"out\\b.txt"), "new b");
  EXPECT_EQ(Read(L"out\\sub\\c.txt"), "newer c");
}

TEST_F(FileSections, AppendFilesAndFolders) {
  dir.WriteBytes(L"a.txt", "tail");
  dir.WriteBytes(L"b.txt", "head-");
  EXPECT_TRUE(Run(L"f", {L"a.txt|A|b.txt", L"a.txt|A|new.txt", L"a.txt|a|none.txt", L"a.txt|A|", L"|A|b.txt"}).empty());
  EXPECT_EQ(Read(L"b.txt"), "head-tail");
  EXPECT_EQ(Read(L"new.txt"), "tail");
  EXPECT_FALSE(Has(L"none.txt"));

  dir.WriteBytes(L"src\\x.txt", "X");
  EXPECT_TRUE(Run(L"fa", {L"src\\|missing\\"}).empty());
  EXPECT_FALSE(Has(L"missing"));
  EXPECT_TRUE(Run(L"fA", {L"src\\|made\\"}).empty());
  EXPECT_EQ(Read(L"made\\x.txt"), "X");
  EXPECT_EQ(Run(L"fA", {L"src\\|b.txt"}), Lines{Message(lmWrongArguments, L"src\\|b.txt")});
}

// An append that fails is told by its source, as a copy is. "a" without its
// target does nothing, which is no failure.
TEST_F(FileSections, FailedAppendsAreReported) {
  dir.WriteBytes(L"a.txt", "A");
  dir.WriteBytes(L"b.txt", "B");
  dir.MakeFolder(L"sub");
  const struct {
    const wchar_t* line;
    const wchar_t* failed;  // nullptr: nothing is told
  } cases[] = {
      {L"a.txt|A|a.txt", L"a.txt"},              // the source itself
      {L"a.txt|a|a.txt", L"a.txt"},              // the same with "a"
      {L"a.txt|A|none\\b.txt", L"a.txt"},        // no folder for the target
      {L"a.txt|a|sub", L"a.txt"},                // a folder where the target goes
      {L"missing.txt|A|c.txt", L"missing.txt"},  // no source
      {L"missing.txt|a|b.txt", L"missing.txt"},  // the same with "a"
      {L"a.txt|a|none.txt", nullptr},            // no target for "a"
  };
  for (const auto& c : cases) {
    const Lines log = c.failed ? Lines{Message(lmActionFailed, At(c.failed))} : Lines{};
    EXPECT_EQ(Run(L"f", {c.line}), log) << c.line;
  }
  EXPECT_EQ(Read(L"a.txt"), "A");
  EXPECT_EQ(Read(L"b.txt"), "B");
  EXPECT_FALSE(Has(L"c.txt"));
  EXPECT_FALSE(Has(L"none.txt"));
}

// A path that is no plain file is refused by every command that would read
// or write it as a file, and told: by the source for appends and copies, by
// the path itself for E and e. A dry run tells the same.
TEST_F(FileSections, NoPlainFileIsRefusedAndReported) {
  dir.WriteBytes(L"a.txt", "A");
  OverlayFileSystem dryRun(SystemFileSystem());
  for (const std::wstring& path : test::NoPlainFiles(dir)) {
    const struct {
      std::wstring line;
      std::wstring failed;
    } cases[] = {
        {L"a.txt|A|" + path, At(L"a.txt")},
        {L"a.txt|a|" + path, At(L"a.txt")},
        {path + L"|A|b.txt", path},
        {L"a.txt|C|" + path, At(L"a.txt")},
        {path + L"|C|b.txt", path},
        {path + L"|E|", path},
        {path + L"|e|", path},
    };
    for (FileSystem* files : {&SystemFileSystem(), static_cast<FileSystem*>(&dryRun)}) {
      app.Host.fileSystem = files;
      for (const auto& c : cases)
        EXPECT_EQ(Run(L"f", {c.line}), Lines{Message(lmActionFailed, c.failed)})
            << c.line << (files == &dryRun ? " in a dry run" : "");
    }
    EXPECT_FALSE(SystemFileSystem().IsPlainFile(path)) << path;
  }
  EXPECT_EQ(Read(L"a.txt"), "A");
  EXPECT_FALSE(Has(L"b.txt"));
}

TEST_F(FileSections, DeleteFolderRemovesReadOnlyFilesButAMaskDoesNot) {
  dir.WriteBytes(L"tree\\ro.txt", "");
  dir.WriteBytes(L"tree\\sub\\x.txt", "");
  MakeReadOnly(L"tree\\ro.txt");
  dir.WriteBytes(L"files\\ro.txt", "");
  dir.WriteBytes(L"files\\rw.txt", "");
  dir.WriteBytes(L"files\\keep.ini", "");
  MakeReadOnly(L"files\\ro.txt");
  EXPECT_TRUE(Run(L"fd", {L"tree\\|files\\*.txt"}).empty());
  EXPECT_FALSE(Has(L"tree"));
  EXPECT_TRUE(Has(L"files\\ro.txt"));
  EXPECT_FALSE(Has(L"files\\rw.txt"));
  EXPECT_TRUE(Has(L"files\\keep.ini"));
  EXPECT_TRUE(Run(L"fd", {L"|files\\keep.ini"}).empty());
  EXPECT_FALSE(Has(L"files\\keep.ini"));
}

TEST_F(FileSections, DeleteRefusesAWildcardInTheFolderPart) {
  dir.WriteBytes(L"d1\\a.txt", "");
  dir.WriteBytes(L"x.txt", "");
  EXPECT_EQ(Run(L"fd", {L"d*\\a.txt|x.txt"}), Lines{Message(lmWrongArguments, At(L"d*\\a.txt"))});
  EXPECT_TRUE(Has(L"d1\\a.txt"));
  EXPECT_FALSE(Has(L"x.txt"));
}

TEST_F(FileSections, CreateAndEmpty) {
  dir.WriteBytes(L"full.txt", "content");
  dir.WriteBytes(L"keep.txt", "content");
  dir.WriteBytes(L"folder\\inner\\x.txt", "x");
  EXPECT_TRUE(Run(L"fE", {L"full.txt|new.txt", L"folder\\|made\\"}).empty());
  EXPECT_EQ(Read(L"full.txt"), "");
  EXPECT_TRUE(Has(L"new.txt"));
  EXPECT_TRUE(FolderExists(At(L"folder")));
  EXPECT_TRUE(ListFolder(SystemFileSystem(), At(L"folder")).empty());
  EXPECT_TRUE(FolderExists(At(L"made")));

  EXPECT_TRUE(Run(L"fe", {L"keep.txt|e.txt", L"newdir\\|no\\parent\\"}).empty());
  EXPECT_EQ(Read(L"keep.txt"), "content");
  EXPECT_TRUE(Has(L"e.txt"));
  EXPECT_TRUE(FolderExists(At(L"newdir")));
  EXPECT_FALSE(Has(L"no"));

  EXPECT_EQ(Run(L"fe", {L"a?.txt|ok.txt"}), Lines{Message(lmWrongArguments, At(L"a?.txt"))});
  EXPECT_TRUE(Has(L"ok.txt"));
}

// A file E cannot make or empty, or e cannot make where no plain file is,
// is told with its path: here one without its folder, and a folder where
// the file goes.
TEST_F(FileSections, CreateAndEmptyReportWhatTheyCannotDo) {
  dir.MakeFolder(L"sub");
  for (const wchar_t* section : {L"fE", L"fe"}) {
    const Lines log = {Message(lmActionFailed, At(L"none\\x.txt")), Message(lmActionFailed, At(L"sub"))};
    EXPECT_EQ(Run(section, {L"none\\x.txt|sub"}), log) << section;
  }
  EXPECT_FALSE(Has(L"none"));
  EXPECT_TRUE(FolderExists(At(L"sub")));
}

}  // namespace
}  // namespace zv
