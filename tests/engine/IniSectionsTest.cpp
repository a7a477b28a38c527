#include "engine/IniSections.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/ApplicationDriver.h"
#include "platform/Environment.h"
#include "platform/HostFiles.h"
#include "platform/Text.h"
#include "support/FaultyFileSystem.h"
#include "support/LogRecorder.h"
#include "support/NoPlainFiles.h"
#include "support/TempDir.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using test::TempDir;

const std::wstring kNoSection = L">>! ERROR: NO SECTION NAME !<<";
const std::wstring kNoFile = L">>! ERROR: NO FILE NAME !<<";
const std::wstring kNotImplemented = L">>! NOT EMPLIMENTED !<<";
const std::wstring kForbidden = L">> FORBIDDEN TYPE OF SECTION <<";
std::wstring NoNewName(const std::wstring& name) { return L">>! ERROR: NO NEW NAME FOR \"" + name + L"\" !<<"; }

// Expected file texts that are not texts.
const std::wstring kUnchanged = L"<unchanged>";  // the file was not written
const std::wstring kAbsent = L"<absent>";        // no file (before: none made; after: none created)

// One command on a.ini: the file before (LF line breaks, normalised) and
// after, and the log lines that follow the command's own header.
struct FileCase {
  std::wstring name;
  TStringList lines;
  std::wstring before;
  std::wstring after;
  std::vector<std::wstring> log;
};

class IniSectionsTest : public ::testing::Test {
 protected:
  IniSectionsTest() = default;

  void Run(const std::wstring& name, const TStringList& lines = {}, const std::wstring& defaultFile = L"") {
    ProcessSection(run, name, lines, dir.path(), defaultFile);
  }

  // The file's text with CR removed: files made by the program use CR LF on
  // Windows.
  std::wstring Read(const std::wstring& file) const {
    std::wstring text = Utf8ToWide(dir.ReadBytes(file));
    std::erase(text, L'\r');
    return text;
  }

  // Makes the file (kAbsent: removes it) and gives its bytes. A leading
  // blank line, which every rewrite drops, tells whether it was written.
  std::string Prepare(const std::wstring& file, const std::wstring& before) const {
    DeleteFileAt(dir.Path(file));
    const std::string bytes = WideToUtf8(L"\n" + before);
    if (before != kAbsent) dir.WriteBytes(file, bytes);
    return bytes;
  }

  void ExpectFile(const std::wstring& file, const std::wstring& after, const std::string& original) const {
    if (after == kAbsent)
      EXPECT_FALSE(dir.Exists(file)) << WideToUtf8(file);
    else if (after == kUnchanged)
      EXPECT_EQ(dir.ReadBytes(file), original) << WideToUtf8(file);
    else
      EXPECT_EQ(Read(file), after);
  }

  void Check(const std::vector<FileCase>& cases, const std::wstring& defaultFile = L"") {
    for (const FileCase& c : cases) CheckCase(c, defaultFile);
  }

  void CheckCase(const FileCase& c, const std::wstring& defaultFile) {
    SCOPED_TRACE(WideToUtf8(c.name + L" / " + (c.lines.empty() ? L"" : c.lines[0])));
    log.lines.clear();
    const std::string original = Prepare(L"a.ini", c.before);
    Run(c.name, c.lines, defaultFile);
    ExpectFile(L"a.ini", c.after, original);
    std::vector<std::wstring> expected{L"[" + c.name + L"]"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(log.lines, expected);
  }

  TempDir dir;
  MapEnvironment env;
  AppContext app{HostContext{dir.path(), dir.path(), &env}};
  PresetRun run{app};
  test::LogRecorder log{app.Progress};
};

TEST(LinesMatchSection, GuardRules) {
  const TStringList body{L"Key=1", L"word", L"a=1", L"a=2", L"e="};
  struct Case {
    TStringList guards;
    bool holds;
  } cases[] = {
      {{}, true},
      {{L"key=1"}, true},            // name in any case, value exactly
      {{L"Key=01"}, false},
      {{L"a=2"}, false},             // only the first a= line counts
      {{L"a"}, true},
      {{L"word"}, false},            // a bare word in the body is no key
      {{L"e="}, true},
      {{L"e"}, true},
      {{L""}, false},
      {{L"a=1", L"missing"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LinesMatchSection(c.guards, body), c.holds) << WideToUtf8(c.guards.empty() ? L"" : c.guards[0]);
}

TEST_F(IniSectionsTest, AddKeys) {
  Check({
      {L"ia|a.ini|S", {L"a=5", L"b=2"}, L"[S]\na=1\n", L"[S]\na=1\nb=2\n\n", {}},
      {L"ia|a.ini|S", {L"A=5"}, L"[S]\na=1\n", kUnchanged, {}},  // keys in any case
      {L"ia|a.ini|s", {L"b=2"}, L"[S]\na=1\n", kUnchanged, {}},  // the section exactly
      {L"ia|a.ini|S", {L"b=2"}, kAbsent, kAbsent, {}},
      {L"ia|a.ini|S", {}, L"[S]\na=1\n", L"[S]\na=1\n\n[S]\n\n", {}},
      {L"ia|a.ini|S", {}, kAbsent, L"[S]\n\n", {}},
      // Line form: keys exactly; a missing section gets nothing.
      {L"ia|a.ini", {L"S]a=5", L"S]b=2", L"S]A=4", L"T]c=3", L"S]"}, L"[S]\na=1\n", L"[S]\na=1\nb=2\nA=4\n\n",
       {kNoSection}},
      {L"ia|a.ini", {L"S]a=1"}, kAbsent, L"", {}},
  });
}

TEST_F(IniSectionsTest, SetKeys) {
  Check({
      {L"im|a.ini|S", {L"  a=1", L";b=2", L"c"}, L"[S]\na=0\nx=9\n", L"[S]\na=1\nx=9\nc=\n\n", {}},
      {L"im|a.ini|T", {L"k=v"}, L"[S]\na=0\n", L"[S]\na=0\n\n[T]\nk=v\n\n", {}},
      {L"im|a.ini|s", {L"a=1"}, L"[S]\na=0\n", L"[S]\na=0\n\n[s]\na=1\n\n", {}},
      {L"im|a.ini|S", {L"A=1"}, L"[S]\na=0\n", L"[S]\na=0\nA=1\n\n", {}},
      {L"im|a.ini|S", {L"a=1"}, kAbsent, L"[S]\na=1\n\n", {}},
      // Without lines: a missing or empty section is made empty, Trailer
      // included; one with lines is left as it is (but the file is saved).
      {L"im|a.ini|T", {}, L"[T] tail\n[S]\na=0\n", L"[T]\n\n[S]\na=0\n\n", {}},
      {L"im|a.ini|U", {}, L"[S]\na=0\n", L"[S]\na=0\n\n[U]\n\n", {}},
      {L"im|a.ini|S", {}, L"[S] tail\na=0\n", L"[S] tail\na=0\n\n", {}},
      {L"im|a.ini", {L"S]a=1", L"T]k=v", L"S]=x", L"]p=1"}, L"[S]\na=0\n", L"p=1\n\n[S]\na=1\n\n[T]\nk=v\n\n",
       {kNoSection}},
  });
}

TEST_F(IniSectionsTest, ReplaceSection) {
  Check({
      {L"ir|a.ini|S", {L"x=1", L"y"}, L"[S] tail\na=1\nb=2\n[U]\nu=1\n", L"[S]\nx=1\ny\n\n[U]\nu=1\n\n", {}},
      {L"ir|a.ini|s", {L"x=1"}, L"[S]\na=1\n", L"[S]\na=1\n\n[s]\nx=1\n\n", {}},
      {L"ir|a.ini|S", {}, L"[S]\na=1\n", L"[S]\n\n", {}},
      // Line form: each line leaves its section holding that line alone.
      {L"ir|a.ini", {L"S]a=1", L"S]b=2"}, L"[S]\nz=0\n", L"[S]\nb=2\n\n", {}},
      {L"ir|a.ini", {L"S]"}, L"[U]\nu=1\n", L"[U]\nu=1\n\n[S]\n\n", {}},
      {L"ir|a.ini", {L"]a=1", L"T]k=1", L"  ;S]q=1", L"  U]="}, L"[S]\na=1\n[U]\nu=1\n", L"[S]\na=1\n\n[U]\n\n",
       {kNoSection}},
  });
}

TEST_F(IniSectionsTest, DeleteKeys) {
  Check({
      {L"id|a.ini|S", {L"a"}, L"[S]\na=7\nb=1\n", L"[S]\nb=1\n\n", {}},
      {L"id|a.ini|S", {L"a=1"}, L"[S]\na=7\n", kUnchanged, {}},
      {L"id|a.ini|S", {L"a=1"}, L"[S]\nb=2\na=1\n", L"[S]\nb=2\n\n", {}},
      {L"id|a.ini|main", {L"KEY"}, L"[Main]\nkey=1\nz=2\n", L"[Main]\nz=2\n\n", {}},
      {L"id|a.ini|S", {L"zz"}, L"[S]\na=1\n", L"[S]\na=1\n\n", {}},  // a bare key always rewrites
      {L"id|a.ini|T", {L"a"}, L"[S]\na=1\n", kUnchanged, {}},
      {L"id|a.ini", {L"S]a", L"S]b=2", L"S]c=9", L"T]x", L"S]", L"]="}, L"[S]\na=1\nb=2\nc=3\n", L"[S]\nc=3\n\n",
       {kNoSection, kNoSection}},
      {L"id|a.ini", {L"S]a"}, kAbsent, L"", {}},
  });
}

TEST_F(IniSectionsTest, RenameKeys) {
  Check({
      // Renames before the line without a new name are kept; later lines are not read.
      {L"in|a.ini|S", {L"a=x", L"b", L"c=y"}, L"[S]\na=1\nb=2\nc=3\n", L"[S]\nx=1\nb=2\nc=3\n\n", {NoNewName(L"b")}},
      {L"in|a.ini|S", {L"b="}, L"[S]\nb=2\n", kUnchanged, {NoNewName(L"b")}},
      {L"in|a.ini|main", {L"KEY=k2"}, L"[Main]\nkey=1\n", L"[Main]\nk2=1\n\n", {}},
      {L"in|a.ini|S", {L"q=z"}, L"[S]\na=1\n", kUnchanged, {}},
      {L"in|a.ini|T", {L"a=z"}, L"[S]\na=1\n", kUnchanged, {}},
      // Line form: nothing is written once a line lacks its new name.
      {L"in|a.ini", {L"S]a=x", L"S]b"}, L"[S]\na=1\nb=2\n", kUnchanged, {NoNewName(L"b")}},
      {L"in|a.ini", {L"S]a=x", L"T]b", L"]=z", L"S]c=y"}, L"[S]\na=1\nc=2\n", L"[S]\nx=1\ny=2\n\n", {kNoSection}},
  });
}

TEST_F(IniSectionsTest, CommentKeys) {
  Check({
      {L"ic+|a.ini|S", {L"a"}, L"[S]\na=1\na=2\n", L"[S]\n;a=1\na=2\n\n", {}},
      {L"ic-|a.ini|S", {L"a"}, L"[S]\n;a=1\na=2\n", L"[S]\na=1\na=2\n\n", {}},
      {L"ic+|a.ini|S", {L"a=2"}, L"[S]\na=1\na=2\n", L"[S]\na=1\n;a=2\n\n", {}},
      {L"ic+|a.ini|S", {L"a"}, L"[S]\na\n", L"[S]\n;a\n\n", {}},
      {L"ic+|a.ini|S", {L"A"}, L"[S]\na=1\n", L"[S]\na=1\n\n", {}},          // exactly
      {L"ic+|a.ini|s", {L"a"}, L"[S]\na=1\n", L"[S]\na=1\n\n[s]\n\n", {}},  // adds the missing section
      {L"ic|a.ini|S", {L"a", L"b=2"}, L"[S]\na=1\n;b=2\n", L"[S]\n;a=1\nb=2\n\n", {}},
      {L"ic+|a.ini", {L"S]a", L"T]b=1", L"]x"}, L"[S]\na=1\n[T]\nb=1\n", L"[S]\n;a=1\n\n[T]\n;b=1\n\n",
       {L"[ic+|a.ini|S]", L"[ic+|a.ini|T]", kNoSection}},
  });
}

TEST_F(IniSectionsTest, ToggleRoundTrips) {
  for (const std::wstring name : {L"ic|a.ini|S", L"iC|a.ini|S"}) {
    dir.WriteText(L"a.ini", L"[S]\na=1\n;b=2\n\n");
    Run(name, {L"a"});
    EXPECT_NE(Read(L"a.ini"), L"[S]\na=1\n;b=2\n\n");
    Run(name, {L"a"});
    EXPECT_EQ(Read(L"a.ini"), L"[S]\na=1\n;b=2\n\n") << WideToUtf8(name);
  }
}

TEST_F(IniSectionsTest, DerivedLinesUseTheDefaultFile) {
  Check({{L"ic+", {L"S]a"}, L"[S]\na=1\n", L"[S]\n;a=1\n\n", {L"[ic+||S]"}}}, dir.Path(L"a.ini"));
}

TEST_F(IniSectionsTest, CommentSection) {
  Check({
      {L"iC+|a.ini|S", {}, L"[S]\na=1\n;note\n[U]\n", L";[S]\n;a=1\n;;note\n\n[U]\n\n", {}},
      {L"iC-|a.ini|S", {}, L";[S]\n;a=1\n;;note\n", L"[S]\na=1\n;note\n\n", {}},
      {L"iC+|a.ini|S", {L"a=1"}, L"[S]\na=2\n", kUnchanged, {}},
      {L"iC+|a.ini|S", {L"A=1", L"b"}, L"[S]\na=1\nb=2\n", L";[S]\n;a=1\n;b=2\n\n", {}},
      {L"iC+|a.ini|S", {L"a"}, L"[S]\na\n", kUnchanged, {}},  // guards need "="
      {L"iC-|a.ini|S", {L"a=1"}, L";[S]\n;a=1\n", L"[S]\na=1\n\n", {}},
      {L"iC-|a.ini|S", {L"a=2"}, L";[S]\n;a=1\n", kUnchanged, {}},
      // No such section (or not in this letter case): the file is still saved.
      {L"iC+|a.ini|T", {}, L"[S]\na=1\n", L"[S]\na=1\n\n", {}},
      {L"iC+|a.ini|s", {}, L"[S]\na=1\n", L"[S]\na=1\n\n", {}},
      {L"iC+|a.ini|S", {}, kAbsent, L"", {}},
      // A toggle takes the first section named either way.
      {L"iC|a.ini|S", {}, L";[S]\n;x=1\n[S]\na=1\n", L"[S]\nx=1\n\n[S]\na=1\n\n", {}},
      // Line form: "S]" alone comments the whole section; a failing guard
      // leaves its file unwritten.
      {L"iC+|a.ini", {L"S]", L"T]t=1", L"U]u=1"}, L"[S]\na=1\n[T]\nt=1\n[U]\nu=2\n",
       L";[S]\n;a=1\n\n;[T]\n;t=1\n\n[U]\nu=2\n\n", {L"[iC+|a.ini|S]", L"[iC+|a.ini|T]", L"[iC+|a.ini|U]"}},
  });
}

TEST_F(IniSectionsTest, RenameSection) {
  Check({
      {L"iN|a.ini|Old|New|2", {}, L"[Old]\nk=1\n", L"[New|2]\nk=1\n\n", {}},
      {L"iN|a.ini|Old", {}, L"[Old]\nk=1\n", kUnchanged, {NoNewName(L"Old")}},
      {L"iN|a.ini|old|New", {L"K=1"}, L"[Old]\nk=1\n", L"[New]\nk=1\n\n", {}},
      {L"iN|a.ini|Old|New", {L"k=2"}, L"[Old]\nk=1\n", kUnchanged, {}},
      {L"iN|a.ini|X|Y", {}, L"[Old]\nk=1\n", kUnchanged, {}},
      // Line form: the part after "]" guards the rename only when there is one.
      {L"iN|a.ini", {L"Old|New]k=1", L"A|B", L"Q|R]k=9", L"Z]"}, L"[Old]\nk=1\n[A]\n[Q]\nk=1\n[Z]\n",
       L"[New]\nk=1\n\n[B]\n\n[Q]\nk=1\n\n[Z]\n\n",
       {L"[iN|a.ini|Old|New]", L"[iN|a.ini|A|B]", L"[iN|a.ini|Q|R]", L"[iN|a.ini|Z]", NoNewName(L"Z")}},
  });
}

TEST_F(IniSectionsTest, DeleteSection) {
  Check({
      {L"iD|a.ini|S", {}, L"[S]\na=1\n[U]\n", L"[U]\n\n", {}},
      {L"iD|a.ini|S", {L"a=1", L"b"}, L"[S]\na=1\nb\n", L"", {}},
      {L"iD|a.ini|S", {L"a=2"}, L"[S]\na=1\n", kUnchanged, {}},
      {L"iD|a.ini|S", {L"a", L"b"}, L"[S]\na=1\n", kUnchanged, {}},
      {L"iD|a.ini|main", {}, L"[Main]\n[U]\n", L"[U]\n\n", {}},
      {L"iD|a.ini|T", {}, L"[S]\n", kUnchanged, {}},
      // Line form: a section goes when its line fails, or names no key.
      {L"iD|a.ini", {L"S]a=1", L"T]a=1", L"U]a=1", L"V]", L"W]zz", L"X]"},
       L"[S]\na=2\n[T]\na=1\n[U]\n[V]\nv=1\n[W]\nzz=\n", L"[T]\na=1\n\n[W]\nzz=\n\n", {}},
  });
}

TEST_F(IniSectionsTest, RewriteSection) {
  Check({
      {L"iM|a.ini|S", {L"B=9", L"a"}, L"[S]\nx=1\na=2\nb=3\n[U]\n", L"[S]\nb=9\na=2\n\n[U]\n\n", {}},
      {L"iM|a.ini|main", {L"K", L"n=5"}, L"[Main]\nk=1\nj=2\n", L"[Main]\nk=1\nn=5\n\n", {}},
      {L"iM|a.ini|S", {L"w"}, L"[S]\nw\n", L"[S]\nw=\n\n", {}},
      {L"iM|a.ini|S", {}, L"[S]\na=1\n", L"[S]\n\n", {}},
      {L"iM|a.ini|S", {L"a=1"}, L"[S]\na=1\n", L"[S]\na=1\n\n", {}},
      // A missing section is added holding the keys with values; the
      // Preamble stays; with nothing to write the file is left alone.
      {L"iM|a.ini|T", {L"k=1", L"z"}, L"p=1\n\n[S]\na=1\n", L"p=1\n\n[S]\na=1\n\n[T]\nk=1\n\n", {}},
      {L"iM|a.ini|T", {L"z"}, L"p=1\n\n[S]\n", kUnchanged, {}},
  });
}

TEST_F(IniSectionsTest, SwapSectionNames) {
  Check({
      {L"IN|a.ini|Main", {}, L"[Main]\na=1\n", L"[-Main]\na=1\n\n", {}},
      {L"IN|a.ini|Main", {}, L"[-Main]\na=1\n", L"[Main]\na=1\n\n", {}},
      {L"IN|a.ini|Main", {}, L"[Main]\na=1\n[-Main]\nb=2\n", L"[-Main]\na=1\n\n[Main]\nb=2\n\n", {}},
      {L"IN|a.ini|Main|old_|", {}, L"[Main]\n", L"[old_Main]\n\n", {}},
      {L"IN|a.ini|Main||_bak", {}, L"[Main_bak]\n", L"[Main]\n\n", {}},
      {L"IN|a.ini|main", {}, L"[Main]\n", L"[-main]\n\n", {}},
      {L"IN|a.ini|Main", {}, L"[Other]\n", kUnchanged, {}},
  });
}

TEST_F(IniSectionsTest, UnknownLettersAndMissingFile) {
  Check({
      {L"iq|a.ini|S", {}, L"[S]\n", kUnchanged, {kNotImplemented}},
      {L"i|a.ini|S", {}, L"[S]\n", kUnchanged, {kNotImplemented}},
      {L"iq", {}, kAbsent, kAbsent, {kNoFile}},
      {L"Iq|a.ini|S", {}, L"[S]\n", kUnchanged, {}},
      {L"I|a.ini|S", {}, L"[S]\n", kUnchanged, {}},
  });
}

// A file that exists but cannot be read, or that is no plain file, is never
// replaced, and each command tells it with the file.
TEST_F(IniSectionsTest, UnreadableTargetIsLeftAlone) {
  const std::wstring commands[] = {
      L"ia|u.ini|S", L"ia|u.ini", L"im|u.ini|S", L"im|u.ini", L"ir|u.ini|S", L"ir|u.ini", L"id|u.ini|S",
      L"id|u.ini",   L"in|u.ini|S", L"in|u.ini", L"ic|u.ini|S", L"iC|u.ini|S", L"iN|u.ini|S|T", L"iD|u.ini|S",
      L"iD|u.ini",   L"iM|u.ini|S", L"IN|u.ini|S", L"Ia|u.ini|S", L"ID|u.ini|S", L"Ix|u.ini|S",
  };
  const test::UnreadableFile locked(dir.Path(L"u.ini"));
  std::vector<std::wstring> targets = test::NoPlainFiles(dir);
  const size_t entries = ListFolder(SystemFileSystem(), dir.path()).size();
  targets.push_back(dir.Path(L"u.ini"));
  for (const std::wstring& target : targets) {
    const std::wstring failed = FormatLogMessage(DefaultLogMessages()[lmActionFailed], target);
    for (std::wstring name : commands) {
      name.replace(name.find(L"u.ini"), 5, target);
      for (const TStringList& lines : {TStringList{}, TStringList{L"S]k=1"}}) {
        log.lines.clear();
        Run(name, lines);
        EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"[" + name + L"]", failed})) << WideToUtf8(name);
      }
    }
  }
  EXPECT_TRUE(locked.Untouched());
  for (const std::wstring& target : test::NoPlainFiles(dir)) EXPECT_FALSE(SystemFileSystem().IsPlainFile(target));
  EXPECT_EQ(ListFolder(SystemFileSystem(), dir.path()).size(), entries) << "nothing was made beside them";
}

// A file that exists but cannot be read is never replaced, nor is a write
// even tried: every i and I command, in the section form and the line form,
// with and without lines, and the I commands also when the file they are
// redirected to is the unreadable one.
TEST_F(IniSectionsTest, UnreadableTargetIsNeverWritten) {
  dir.WriteText(L"a.ini", L"[S]\nRedirectSection=u.ini\nk=1\n");
  const std::string redirecting = dir.ReadBytes(L"a.ini");
  const test::UnreadableFile locked(dir.Path(L"u.ini"));
  std::vector<std::wstring> names{L"IN|u.ini|S"};
  for (const std::wstring command : {L"iC", L"iC+", L"iC-", L"iD", L"iM", L"iN", L"ia", L"ic", L"ic+", L"ic-", L"id",
                                     L"im", L"in", L"ir", L"ix"}) {
    names.push_back(command + L"|u.ini|S|T");
    names.push_back(command + L"|u.ini");
  }
  for (const std::wstring command : {L"ID", L"Ia", L"Ic", L"Id", L"Im", L"Ir", L"Ix"}) {
    names.push_back(command + L"|u.ini|S");
    names.push_back(command + L"|a.ini|S");
  }
  test::FaultyFileSystem files(SystemFileSystem());
  app.Host.fileSystem = &files;
  for (const std::wstring& name : names)
    for (const TStringList& lines : {TStringList{}, TStringList{L"k=1", L"k", L"S]k=1", L"S]"}}) Run(name, lines);
  EXPECT_EQ(files.writeAttempts, 0);
  EXPECT_TRUE(locked.Untouched());
  EXPECT_EQ(dir.ReadBytes(L"a.ini"), redirecting);
}

// A save that fails, or a file that another run keeps locked past the wait,
// is told with its file, whichever command was to make the change.
TEST_F(IniSectionsTest, FailedSavesAreReported) {
  const struct {
    std::wstring name;
    TStringList lines;
  } cases[] = {
      {L"iM|a.ini|S", {L"k=2"}},
      {L"im|a.ini|S", {L"n=1"}},
      {L"id|a.ini|S", {L"k"}},
  };
  test::FaultyFileSystem files(SystemFileSystem());
  app.Host.fileSystem = &files;
  const std::wstring failed = FormatLogMessage(DefaultLogMessages()[lmActionFailed], dir.Path(L"a.ini"));
  for (bool* failure : {&files.failWrites, &files.failLocks}) {
    *failure = true;
    for (const auto& c : cases) {
      const std::string original = Prepare(L"a.ini", L"[S]\nk=1\n");
      log.lines.clear();
      Run(c.name, c.lines);
      EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"[" + c.name + L"]", failed})) << WideToUtf8(c.name);
      EXPECT_EQ(dir.ReadBytes(L"a.ini"), original);
    }
    *failure = false;
  }
}

#ifndef _WIN32
// Two runs changing one large file at once: each waits for the other's save
// before it loads, so no run's change is lost.
TEST_F(IniSectionsTest, TwoRunsAtOnceLoseNoChange) {
  std::wstring text = L"[S]\n";
  for (int i = 0; i < 20000; ++i) text += L"key" + std::to_wstring(i) + L"=" + std::wstring(30, L'v') + L"\n";
  Prepare(L"a.ini", text);
  constexpr int kRuns = 20;
  const auto addKeys = [this](const std::wstring& prefix) {
    for (int i = 0; i < kRuns; ++i) Run(L"im|a.ini|S", {prefix + std::to_wstring(i) + L"=1"});
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    addKeys(L"child");
    _exit(0);
  }
  addKeys(L"parent");
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  const std::wstring after = Read(L"a.ini");
  for (const std::wstring prefix : {L"child", L"parent"})
    for (int i = 0; i < kRuns; ++i)
      EXPECT_NE(after.find(L"\n" + prefix + std::to_wstring(i) + L"=1\n"), std::wstring::npos) << WideToUtf8(prefix) << i;
}
#endif

// --- redirection ---

class IniRedirectionTest : public IniSectionsTest {
 protected:
  std::wstring Header(const std::wstring& command, const std::wstring& target) {
    return L"[" + command + L"|" + target + L"|Main]";
  }
  std::wstring Main() const { return dir.Path(L"a.ini"); }
};

TEST_F(IniRedirectionTest, ChoosesTheTarget) {
  struct Case {
    std::wstring main;
    std::wstring alternate;  // alt.ini, or kAbsent
    std::wstring name;
    std::vector<std::wstring> log;
    std::wstring mainAfter;
    std::wstring alternateAfter;
  };
  env.Set(L"ZVDIR", dir.path());
  const Case cases[] = {
      // No RedirectSection: the alternate file when it has the section.
      {L"[Configuration]\nAlternateUserIni=alt.ini\n[Main]\n", L"[Main]\n", L"Ia|a.ini|Main",
       {L"[Ia|a.ini|Main]", Header(L"ia", L"alt.ini")}, kUnchanged, L"[Main]\nk=\n\n"},
      {L"[Configuration]\nAlternateUserIni=%ZVDIR%alt.ini\n[Main]\n", L"[Main]\n", L"Ia|a.ini|Main",
       {L"[Ia|a.ini|Main]", Header(L"ia", L"%ZVDIR%alt.ini")}, kUnchanged, L"[Main]\nk=\n\n"},
      {L"[Configuration]\nAlternateUserIni=alt.ini\n[Main]\n", L"[Other]\n", L"Ia|a.ini|Main",
       {L"[Ia|a.ini|Main]", Header(L"ia", dir.Path(L"a.ini"))},
       L"[Configuration]\nAlternateUserIni=alt.ini\n\n[Main]\nk=\n\n", kUnchanged},
      {L"[Configuration]\nAlternateUserIni=missing.ini\n[Main]\nk=1\n", kAbsent, L"Id|a.ini|Main",
       {L"[Id|a.ini|Main]", Header(L"id", dir.Path(L"a.ini"))},
       L"[Configuration]\nAlternateUserIni=missing.ini\n\n[Main]\n\n", kAbsent},
      // "1": the alternate file, found or not; empty without the key.
      {L"[Configuration]\nAlternateUserIni=alt.ini\n[main]\nredirectsection=1\n", L"[Other]\n", L"Im|a.ini|Main",
       {L"[Im|a.ini|Main]", Header(L"im", L"alt.ini")}, kUnchanged, L"[Other]\n\n[Main]\nk=\n\n"},
      {L"[Main]\nRedirectSection=1\n", kAbsent, L"Im|a.ini|Main", {L"[Im|a.ini|Main]", L"[im||Main]", kNoFile},
       kUnchanged, kAbsent},
      // Any other value names the file.
      {L"[Main]\nRedirectSection=alt.ini\n", L"[Main]\nk=1\n", L"Ir|a.ini|Main",
       {L"[Ir|a.ini|Main]", Header(L"ir", L"alt.ini")}, kUnchanged, L"[Main]\nk\n\n"},
      // "0": the file itself; ID empties the section to that mark alone.
      {L"[Main]\nRedirectSection=0\nk=1\n", kAbsent, L"Id|a.ini|Main",
       {L"[Id|a.ini|Main]", Header(L"id", dir.Path(L"a.ini"))}, L"[Main]\nRedirectSection=0\n\n", kAbsent},
      {L"[Main] tail\nk=1\nRedirectSection=0\n[U]\n", kAbsent, L"ID|a.ini|Main", {L"[ID|a.ini|Main]"},
       L"[Main]\nRedirectSection=0\n\n[U]\n\n", kAbsent},
      {L"[Main]\nk=1\n", kAbsent, L"ID|a.ini|Main", {L"[ID|a.ini|Main]", Header(L"iD", dir.Path(L"a.ini"))}, L"",
       kAbsent},
      // The variant letter goes along.
      {L"[Main]\nk=1\n", kAbsent, L"Ic+|a.ini|Main", {L"[Ic+|a.ini|Main]", Header(L"ic+", dir.Path(L"a.ini"))},
       L"[Main]\n;k=1\n\n", kAbsent},
      // A target holding "|" would shift the derived command's fields.
      {L"[Main]\nRedirectSection=alt.ini|Other\n", L"[Other]\n", L"ID|a.ini|Main", {L"[ID|a.ini|Main]"},
       kUnchanged, kUnchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name + L" on " + c.main));
    log.lines.clear();
    const std::string mainBytes = Prepare(L"a.ini", c.main);
    const std::string altBytes = Prepare(L"alt.ini", c.alternate);
    Run(c.name, {L"k"});
    EXPECT_EQ(log.lines, c.log);
    ExpectFile(L"a.ini", c.mainAfter, mainBytes);
    ExpectFile(L"alt.ini", c.alternateAfter, altBytes);
  }
}

TEST_F(IniRedirectionTest, UnreadableAlternateFileStopsTheCommand) {
  dir.WriteText(L"a.ini", L"[Configuration]\nAlternateUserIni=alt.ini\n[Main]\nk=1\n");
  const std::string before = dir.ReadBytes(L"a.ini");
  const test::UnreadableFile locked(dir.Path(L"alt.ini"));
  Run(L"Id|a.ini|Main", {L"k"});
  const std::wstring failed = FormatLogMessage(DefaultLogMessages()[lmActionFailed], dir.Path(L"alt.ini"));
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"[Id|a.ini|Main]", failed}));
  EXPECT_EQ(dir.ReadBytes(L"a.ini"), before);
  EXPECT_TRUE(locked.Untouched());
}

TEST_F(IniRedirectionTest, DerivedCommandPassesTheForbiddenTest) {
  app.MainSettings->Forbidden.AddForbiddenSection(L"i");
  dir.WriteText(L"a.ini", L"[Main]\nk=1\n");
  Run(L"Im|a.ini|Main", {L"k=2"});
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"[Im|a.ini|Main]", Header(L"im", Main()), kForbidden}));
  EXPECT_EQ(Read(L"a.ini"), L"[Main]\nk=1\n");
}

// --- ix: exchange with the preset's own section ---

class IniExchangeTest : public IniSectionsTest {
 protected:
  // Applies the preset's own sections the way the driver does.
  void Apply(const std::wstring& preset) {
    run.CurrentPreset = std::make_shared<TPresetInfo>();
    run.CurrentPreset->FilePath = dir.Path(preset);
    run.CurrentPreset->FileName = preset;
    ApplyOwnSections(run, dir.Path(preset), dir.path(), L"");
  }
};

const std::wstring kTarget = L"[S]\na=1\nb=2\n\n[T]\nt=1\n\n";
const std::wstring kPreset =
    L"; kept comment\n\n[Configuration]\nName=Swap\n\n[ix|a.ini|S] tail\nx=1\n\n"
    L";[Kept]\nk=1\n\n[Aliases]\nq=1\n\n";

TEST_F(IniExchangeTest, ExchangesAndSwapsBack) {
  dir.WriteText(L"a.ini", kTarget);
  dir.WriteText(L"p.zv", kPreset);
  Apply(L"p.zv");
  EXPECT_EQ(Read(L"a.ini"), L"[S]\nx=1\n\n[T]\nt=1\n\n");
  EXPECT_EQ(Read(L"p.zv"),
            L"; kept comment\n\n[Configuration]\nName=Swap\n\n[ix|a.ini|S] tail\na=1\nb=2\n\n"
            L";[Kept]\nk=1\n\n[Aliases]\nq=1\n\n");
  Apply(L"p.zv");
  EXPECT_EQ(Read(L"a.ini"), kTarget);
  EXPECT_EQ(Read(L"p.zv"), kPreset);
}

// The preset exchanging with a section of its own file, under any spelling
// of its name: both halves stay.
TEST_F(IniExchangeTest, ExchangesWithItsOwnFile) {
  for (const std::wstring target : {L"p.zv", L"./p.zv"}) {
    const std::wstring preset = L"[ix|" + target + L"|T]\nx=1\n\n[T]\nt=1\n\n";
    dir.WriteText(L"p.zv", preset);
    Apply(L"p.zv");
    EXPECT_EQ(Read(L"p.zv"), L"[ix|" + target + L"|T]\nt=1\n\n[T]\nx=1\n\n");
    Apply(L"p.zv");
    EXPECT_EQ(Read(L"p.zv"), preset);
  }
}

TEST_F(IniExchangeTest, UpdatesThePresetDocument) {
  dir.WriteText(L"a.ini", kTarget);
  dir.WriteText(L"p.zv", L"[ix|a.ini|s]\nx=1\n");
  run.CurrentPreset = std::make_shared<TPresetInfo>();
  run.CurrentPreset->FilePath = dir.Path(L"p.zv");
  run.CurrentPreset->Document = LoadXIni(SystemFileSystem(), dir.Path(L"p.zv"));
  run.CurrentPreset->Document->AutoSave = false;
  run.CurrentPresetSection = 1;
  Run(L"ix|a.ini|s", {L"x=1"});
  // Sections are matched exactly: a new [s] is added, and held nothing.
  EXPECT_EQ(Read(L"a.ini"), kTarget + L"[s]\nx=1\n\n");
  EXPECT_EQ(*run.CurrentPreset->Document->SectionLines(1), TStringList{});
  EXPECT_EQ(Read(L"p.zv"), L"[ix|a.ini|s]\n\n");
}

// Files before and after applying p.zv.
struct ExchangeCase {
  const char* label;
  std::vector<std::pair<std::wstring, std::wstring>> before;
  std::vector<std::pair<std::wstring, std::wstring>> after;
};

TEST_F(IniExchangeTest, WritesBackWhereTheSectionCameFrom) {
  const ExchangeCase cases[] = {
      {"an empty section field exchanges the Preamble",
       {{L"a.ini", L"top=1\n\n[S]\na=1\n\n"}, {L"p.zv", L"[ix|a.ini]\ntop=2\n\n"}},
       {{L"a.ini", L"top=2\n\n[S]\na=1\n\n"}, {L"p.zv", L"[ix|a.ini]\ntop=1\n\n"}}},
      {"two sections of one name each keep their own place",
       {{L"a.ini", L"[S]\na=1\n\n"}, {L"p.zv", L"[ix|a.ini|S]\nx=1\n\n[ix|a.ini|S]\ny=1\n\n"}},
       {{L"a.ini", L"[S]\ny=1\n\n"}, {L"p.zv", L"[ix|a.ini|S]\na=1\n\n[ix|a.ini|S]\nx=1\n\n"}}},
      {"an included section keeps its half in the included file",
       {{L"a.ini", kTarget},
        {L"p.zv", L"[#include|inc.zv]\n\n[ix|a.ini|T]\nq=1\n\n"},
        {L"inc.zv", L"[Configuration]\nName=Inc\n\n[ix|a.ini|T]\nnot=me\n\n[ix|a.ini|S]\nx=1\n\n"}},
       {{L"a.ini", L"[S]\nx=1\n\n[T]\nq=1\n\n"},
        {L"p.zv", L"[#include|inc.zv]\n\n[ix|a.ini|T]\nnot=me\n\n"},
        {L"inc.zv", L"[Configuration]\nName=Inc\n\n[ix|a.ini|T]\nt=1\n\n[ix|a.ini|S]\na=1\nb=2\n\n"}}},
      {"Ix exchanges with the file the redirection names",
       {{L"a.ini", L"[S]\nRedirectSection=alt.ini\n\n"}, {L"alt.ini", L"[S]\na=1\n\n"},
        {L"p.zv", L"[Ix|a.ini|S]\nx=1\n\n"}},
       {{L"alt.ini", L"[S]\nx=1\n\n"}, {L"p.zv", L"[Ix|a.ini|S]\na=1\n\n"}}},
      {"a target that cannot be written leaves the preset as it was",
       {{L"p.zv", L"[ix|no folder\\a.ini|S]\nx=1\n\n"}}, {{L"p.zv", L"[ix|no folder\\a.ini|S]\nx=1\n\n"}}},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& [file, text] : c.before) dir.WriteText(file, text);
    Apply(L"p.zv");
    for (const auto& [file, text] : c.after) EXPECT_EQ(Read(file), text) << WideToUtf8(file);
  }
}

TEST_F(IniExchangeTest, WithoutAPresetSectionNothingHappens) {
  dir.WriteText(L"a.ini", kTarget);
  const std::string before = dir.ReadBytes(L"a.ini");
  RunActions(run, {L"ix|a.ini|S"}, dir.path(), L"");
  EXPECT_EQ(dir.ReadBytes(L"a.ini"), before);
  EXPECT_EQ(log.lines, std::vector<std::wstring>{L"[ix|a.ini|S]"});
}

TEST_F(IniExchangeTest, UnreadableTargetLeavesThePreset) {
  dir.WriteText(L"p.zv", L"[ix|u.ini|S]\nx=1\n\n");
  const std::string before = dir.ReadBytes(L"p.zv");
  const test::UnreadableFile locked(dir.Path(L"u.ini"));
  Apply(L"p.zv");
  EXPECT_EQ(dir.ReadBytes(L"p.zv"), before);
  EXPECT_TRUE(locked.Untouched());
}

}  // namespace
}  // namespace zv
