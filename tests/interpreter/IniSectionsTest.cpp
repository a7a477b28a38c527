#include "interpreter/IniSections.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#endif

#include "interpreter/ApplicationDriver.h"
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
// The log is compared character for character, so the spelling here has to stay as the program
// prints it.
const std::wstring kNotImplemented = L">>! NOT EMPLIMENTED !<<";
const std::wstring kForbidden = L">> FORBIDDEN TYPE OF SECTION <<";
// The name appears as the command gave it: NoNewName(L"b") yields a line ending in FOR "b" !<<.
std::wstring NoNewName(const std::wstring& name) { return L">>! ERROR: NO NEW NAME FOR \"" + name + L"\" !<<"; }

// Expected file texts that are not texts.
const std::wstring kUnchanged = L"<unchanged>";  // the file was not written
const std::wstring kAbsent = L"<absent>";        // no file (before: none made; after: none created)

// One command on a.ini: the file before (LF line breaks, normalised) and
// after, and the log lines that follow the command's own header.
struct FileCase {
  // Without brackets. It is both the command that is run and, put in brackets, the first log line
  // that is expected.
  std::wstring name;
  // The lines under the command: keys, guards or, in the line form, entries such as "S]a=5" that
  // name their section themselves.
  TStringList lines;
  std::wstring before;
  // kUnchanged asks for identical bytes; any other text is compared with CR removed, so one table
  // fits both kinds of line break.
  std::wstring after;
  std::vector<std::wstring> log;
};

// GoogleTest builds a new fixture for each test, so nothing carries over between tests, but
// everything carries over between the cases inside one test.
class IniSectionsTest : public ::testing::Test {
 protected:
  IniSectionsTest() = default;

  // Relative names such as a.ini are found in the temporary folder because it is passed as the
  // base folder. defaultFile stands in when the command names no file itself.
  void Run(const std::wstring& name, const TStringList& lines = {}, const std::wstring& defaultFile = L"") {
    ProcessSection(run, name, lines, dir.path(), defaultFile);
  }

  // The file's text with CR removed: files made by the program use CR LF on
  // Windows.
  std::wstring Read(const std::wstring& file) const {
    // CR is removed wherever it stands, not just before LF. Tests that care about the kind of line
    // break must therefore compare ReadBytes instead.
    std::wstring text = Utf8ToWide(dir.ReadBytes(file));
    std::erase(text, L'\r');
    return text;
  }

  // Makes the file (kAbsent: removes it) and gives its bytes. A leading
  // blank line, which every rewrite drops, tells whether it was written.
  std::string Prepare(const std::wstring& file, const std::wstring& before) const {
    // Deleting first matters for kAbsent: otherwise the file of the previous case would still be
    // there and the command would find it.
    DeleteFileAt(dir.Path(file));
    // With before "[S]\na=1\n" the file holds "\n[S]\na=1\n". A save gives "[S]\na=1\n\n", so the
    // bytes differ even if no key changed. For kAbsent the returned bytes match no file and are
    // not looked at.
    const std::string bytes = WideToUtf8(L"\n" + before);
    if (before != kAbsent) dir.WriteBytes(file, bytes);
    return bytes;
  }

  // original must be what Prepare returned for this file; it counts only when after is kUnchanged.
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
    // The checks sit in shared code, so a failure would point at the same place for every case.
    // The trace adds the command and its first line; the test for an empty list keeps lines[0] in
    // range.
    SCOPED_TRACE(WideToUtf8(c.name + L" / " + (c.lines.empty() ? L"" : c.lines[0])));
    // The recorder goes on collecting for the whole test, so without this the lines of earlier
    // cases would be compared too.
    log.lines.clear();
    const std::string original = Prepare(L"a.ini", c.before);
    Run(c.name, c.lines, defaultFile);
    ExpectFile(L"a.ini", c.after, original);
    // For the command ia|a.ini|S the log has to start with [ia|a.ini|S], followed by exactly the
    // lines in c.log and no others.
    std::vector<std::wstring> expected{L"[" + c.name + L"]"};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(log.lines, expected);
  }

  // The order of these members matters: C++ builds them from top to bottom and destroys them in
  // reverse. app takes the folder and a pointer to env, run takes app, and log takes app.Progress,
  // so each needs the ones above it.
  TempDir dir;
  // Stands in for the process environment, so a test can set a variable such as ZVDIR without
  // touching the real one.
  MapEnvironment env;
  AppContext app{HostContext{dir.path(), dir.path(), &env}};
  PresetRun run{app};
  test::LogRecorder log{app.Progress};
};

// All guards have to hold together: "a=1" alone would match this body, but with "missing" beside
// it the answer is false. An empty list holds, while an empty guard does not.
TEST(LinesMatchSection, GuardRules) {
  // The body has what the rules turn on: a key in mixed case, a word without "=", a key that
  // occurs twice and a key with an empty value.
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

// ia adds only the keys the section lacks. With a=1 in the file, a=5 is passed over and b=2 is
// appended. Without lines it appends an empty section, even when one of that name is there
// already. A missing section gets no keys in either form, but the line form still saves, so a
// missing file comes into being empty.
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

// im changes a key where it stands and appends a new one, creating section and file as needed. In
// the first case the blanks before a=1 are dropped, ;b=2 is skipped as a comment, and c becomes
// "c=" after x=9. Section and key names are matched exactly, so A=1 is added beside a=0. In the
// line form "]p=1" goes to the Preamble and "S]=x", which has no key, brings the error line.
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

// ir throws away the old body together with any text after the header, and writes the lines as
// they are, so "y" gets no "=". In the line form S]a=1 is replaced by S]b=2 straight away, which
// leaves b=2 alone. There "S]" creates a missing section, but "T]k=1" does not; "U]=" empties the
// section it names.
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

// A bare key is deleted whatever its value, while key=value is deleted only if the value agrees:
// a=1 leaves a=7 alone, and then the file is not written. Section and key are found in any letter
// case here, unlike with im. In the line form S]c=9 leaves c=3 in place, and a missing file is
// created empty.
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

// in takes old=new and keeps the value, so a=x turns a=1 into x=1. A line without a new name ends
// both forms, with different results: the section form saves the renames made so far, the line
// form saves none. In the last case an error line is logged, yet the rename of c still takes
// place.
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

// ic+ puts ";" before a line, ic- takes it away, and ic decides line by line: with "a" and "b=2"
// on a=1 and ;b=2, the first is commented and the second uncommented. A bare key stops at its
// first match, so a=2 below stays. The line form runs one derived command for each line that names
// a section, which is why their headers appear in the log.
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

// The start text already has the form a save produces, with a blank line at its end; otherwise the
// second run could not give back the same text. For iC the line "a" is a guard, and it has to hold
// again when the section is commented out.
TEST_F(IniSectionsTest, ToggleRoundTrips) {
  for (const std::wstring name : {L"ic|a.ini|S", L"iC|a.ini|S"}) {
    dir.WriteText(L"a.ini", L"[S]\na=1\n;b=2\n\n");
    Run(name, {L"a"});
    // Without this check a command that does nothing would also pass the comparison below.
    EXPECT_NE(Read(L"a.ini"), L"[S]\na=1\n;b=2\n\n");
    Run(name, {L"a"});
    EXPECT_EQ(Read(L"a.ini"), L"[S]\na=1\n;b=2\n\n") << WideToUtf8(name);
  }
}

// The derived header keeps the empty file field, [ic+||S], although the file that changes is the
// default one.
TEST_F(IniSectionsTest, DerivedLinesUseTheDefaultFile) {
  Check({{L"ic+", {L"S]a"}, L"[S]\na=1\n", L"[S]\n;a=1\n\n", {L"[ic+||S]"}}}, dir.Path(L"a.ini"));
}

// iC+ puts ";" before the header and every body line, also before comments: ;note becomes ;;note,
// so that iC- can restore it exactly. Guards are tested without regard to case, and for a
// commented section against the body as it would read uncommented: a=1 holds for ;a=1. When a
// guard fails, nothing is written. In the line form the header of a derived command is logged even
// if its guard then fails.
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

// The third field is the old name, and all that follows is the new one, bars included, so
// Old|New|2 renames to "New|2". The old name and the guards match in any letter case. In the line
// form Q|R]k=9 stays as it was because k is 1, A|B has no guard and goes through, and Z] has no
// new name and is reported.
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

// The two forms read their lines in opposite ways. In the section form the section goes when all
// guards hold, and here a bare line "b" satisfies the guard "b", which it does not for iC+. In the
// line form S]a=1 removes [S] because a is 2, U]a=1 removes [U] because a is missing, and V]
// removes [V] outright, while [T] and [W] stay because their lines hold.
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

// iM makes the section hold just the listed keys, in the listed order. From x=1, a=2, b=3 the
// lines B=9 and a give b=9, then a=2: the given value is set, the bare key keeps its old value, x
// is dropped, and the key keeps the file's spelling. A bare key that the section lacks is left
// out.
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

// IN puts a prefix and a suffix around the name, or takes them off when the section already has
// them; with neither given, the prefix is "-". If both names exist they change places in one step,
// each keeping its own body. The name is found in any letter case but written as in the command,
// so main turns [Main] into [-main].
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
  // Has to live until the end of the test, as Untouched is asked after all the commands have run.
  const test::UnreadableFile locked(dir.Path(L"u.ini"));
  std::vector<std::wstring> targets = test::NoPlainFiles(dir);
  // Counted once the targets and u.ini exist and before any command runs, so that a lock or
  // temporary file left beside them would raise the number.
  const size_t entries = ListFolder(SystemFileSystem(), dir.path()).size();
  targets.push_back(dir.Path(L"u.ini"));
  for (const std::wstring& target : targets) {
    const std::wstring failed = FormatLogMessage(DefaultLogMessages()[lmActionFailed], target);
    // The name is taken by value because the next statement changes it; the table is needed again
    // for the next target.
    for (std::wstring name : commands) {
      // 5 is the length of "u.ini". Each command in the table must contain that text, since a
      // failed find would make replace throw.
      name.replace(name.find(L"u.ini"), 5, target);
      // Both with and without lines, as many commands take another path when they have none.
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
    // The T gives iN the new name it needs; without one it would stop for that reason and never
    // test the file.
    names.push_back(command + L"|u.ini|S|T");
    names.push_back(command + L"|u.ini");
  }
  for (const std::wstring command : {L"ID", L"Ia", L"Ic", L"Id", L"Im", L"Ir", L"Ix"}) {
    names.push_back(command + L"|u.ini|S");
    // The same commands by way of the redirection in a.ini.
    names.push_back(command + L"|a.ini|S");
  }
  // Passes calls on to the real file system and counts the attempts to write.
  test::FaultyFileSystem files(SystemFileSystem());
  app.Host.fileSystem = &files;
  for (const std::wstring& name : names)
    for (const TStringList& lines : {TStringList{}, TStringList{L"k=1", L"k", L"S]k=1", L"S]"}}) Run(name, lines);
  // Stricter than looking at the file: a write that was tried and refused would leave it untouched
  // as well, but it would be counted here.
  EXPECT_EQ(files.writeAttempts, 0);
  EXPECT_TRUE(locked.Untouched());
  EXPECT_EQ(dir.ReadBytes(L"a.ini"), redirecting);
}

// A save that fails, or a file that another run keeps locked past the wait,
// is told with its file, whichever command was to make the change.
TEST_F(IniSectionsTest, FailedSavesAreReported) {
  // Each command really changes [S] with k=1 (sets k to 2, adds n, deletes k), so each has
  // something to save and cannot end early.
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
  // Pointers to the two switches let one body run first with failing writes and then with failing
  // locks. Each switch is turned off again at the end, so the failures are not mixed.
  for (bool* failure : {&files.failWrites, &files.failLocks}) {
    *failure = true;
    for (const auto& c : cases) {
      // Prepare works on the folder directly and does not go through files, so the switched-on
      // failure does not stop it.
      const std::string original = Prepare(L"a.ini", L"[S]\nk=1\n");
      log.lines.clear();
      Run(c.name, c.lines);
      EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"[" + c.name + L"]", failed})) << WideToUtf8(c.name);
      // A failed save must leave the old content whole, not a part of the new one.
      EXPECT_EQ(dir.ReadBytes(L"a.ini"), original);
    }
    *failure = false;
  }
}

#ifndef _WIN32
// Two runs changing one large file at once: each waits for the other's save
// before it loads, so no run's change is lost.
TEST_F(IniSectionsTest, TwoRunsAtOnceLoseNoChange) {
  // 20000 lines of about 40 characters make some 800,000 characters, so that loading and saving
  // take long enough for the two runs to overlap.
  std::wstring text = L"[S]\n";
  for (int i = 0; i < 20000; ++i) text += L"key" + std::to_wstring(i) + L"=" + std::wstring(30, L'v') + L"\n";
  Prepare(L"a.ini", text);
  // Each process adds this many keys, one command and one save for each, so 40 new keys have to be
  // there in the end.
  constexpr int kRuns = 20;
  const auto addKeys = [this](const std::wstring& prefix) {
    for (int i = 0; i < kRuns; ++i) Run(L"im|a.ini|S", {prefix + std::to_wstring(i) + L"=1"});
  };
  // The child gets a copy of all the objects in memory; the file on disk is what the two processes
  // share.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    addKeys(L"child");
    // _exit ends the child without running destructors or exit handlers, so its copies of the
    // fixture and of the test program clean up nothing that the parent still uses.
    _exit(0);
  }
  addKeys(L"parent");
  int status = 0;
  // The file may be read only after the child has ended, or its last keys could still be on their
  // way.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  const std::wstring after = Read(L"a.ini");
  // The line breaks around the searched text make sure that a key stands as a whole line and not
  // as part of a damaged one.
  for (const std::wstring prefix : {L"child", L"parent"})
    for (int i = 0; i < kRuns; ++i)
      EXPECT_NE(after.find(L"\n" + prefix + std::to_wstring(i) + L"=1\n"), std::wstring::npos) << WideToUtf8(prefix) << i;
}
#endif

// --- redirection ---

class IniRedirectionTest : public IniSectionsTest {
 protected:
  // The header of a derived command: Header(L"ia", L"alt.ini") gives [ia|alt.ini|Main].
  std::wstring Header(const std::wstring& command, const std::wstring& target) {
    return L"[" + command + L"|" + target + L"|Main]";
  }
  // A derived command on the command's own file names it by its full path, even though the first
  // command said just a.ini.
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
  // The case with %ZVDIR%alt.ini has nothing between the variable and the name, so it counts on
  // path() ending in a separator. The derived header shows the variable unexpanded.
  env.Set(L"ZVDIR", dir.path());
  // Every case runs with the single line "k", so the result tells which command did the work: ia
  // and im write "k=", ir writes "k", id deletes the key, ic+ comments it out, and for iD it is a
  // guard. RedirectSection=1 without AlternateUserIni gives the derived command an empty file
  // field, hence [im||Main] and the error about the file name.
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
    // Both files are made anew for each case; where alternate is kAbsent this removes the alt.ini
    // of the case before.
    const std::string mainBytes = Prepare(L"a.ini", c.main);
    const std::string altBytes = Prepare(L"alt.ini", c.alternate);
    Run(c.name, {L"k"});
    EXPECT_EQ(log.lines, c.log);
    ExpectFile(L"a.ini", c.mainAfter, mainBytes);
    ExpectFile(L"alt.ini", c.alternateAfter, altBytes);
  }
}

TEST_F(IniRedirectionTest, UnreadableAlternateFileStopsTheCommand) {
  // [Main] has no RedirectSection, so alt.ini has to be read to learn whether it holds the
  // section. A missing alt.ini makes the command fall back on a.ini; an unreadable one leaves the
  // question open, so the command stops and the log names alt.ini.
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
  // Im is let through, while the derived im is refused. Its header is logged before the refusal,
  // so the log shows which command was stopped.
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
    // A new record for each call, so a second Apply works from what the first left in the files
    // and not from the first one's record.
    run.CurrentPreset = std::make_shared<TPresetInfo>();
    run.CurrentPreset->FilePath = dir.Path(preset);
    run.CurrentPreset->FileName = preset;
    ApplyOwnSections(run, dir.Path(preset), dir.path(), L"");
  }
};

// Both texts already have the form a save produces, one blank line after each section, so they can
// be compared exactly after a swap there and back.
const std::wstring kTarget = L"[S]\na=1\nb=2\n\n[T]\nt=1\n\n";
// Surrounds the ix section with a comment, a tail after the header, a commented section and
// another section. All of these must survive, because only the lines of the ix section may change.
const std::wstring kPreset =
    L"; kept comment\n\n[Configuration]\nName=Swap\n\n[ix|a.ini|S] tail\nx=1\n\n"
    L";[Kept]\nk=1\n\n[Aliases]\nq=1\n\n";

// The first run puts x=1 into [S] and the old a=1 and b=2 into the preset; the second run finds
// those in the preset and puts them back.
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
  // "./p.zv" names the same file in another way. If it were taken for a second file, two copies
  // would be loaded and saved one after the other, and the later save would undo the earlier one.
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
  // Run is called directly here and not through Apply, so the test itself sets the preset, the
  // loaded document and the number of the section the command came from.
  run.CurrentPreset = std::make_shared<TPresetInfo>();
  run.CurrentPreset->FilePath = dir.Path(L"p.zv");
  run.Document = LoadXIni(SystemFileSystem(), dir.Path(L"p.zv"));
  // The document does not save itself, so the change found in p.zv at the end comes from the
  // command.
  run.Document->AutoSave = false;
  // The first section of the file has number 1; SectionLines below takes the same number.
  run.CurrentPresetSection = 1;
  Run(L"ix|a.ini|s", {L"x=1"});
  // Sections are matched exactly: a new [s] is added, and held nothing.
  EXPECT_EQ(Read(L"a.ini"), kTarget + L"[s]\nx=1\n\n");
  // The document in memory must change together with the file. If it still held x=1, a later save
  // of it would bring the line back.
  EXPECT_EQ(*run.Document->SectionLines(1), TStringList{});
  EXPECT_EQ(Read(L"p.zv"), L"[ix|a.ini|s]\n\n");
}

// Files before and after applying p.zv.
struct ExchangeCase {
  const char* label;
  // Pairs of file name and whole text, written before the preset is applied.
  std::vector<std::pair<std::wstring, std::wstring>> before;
  // Only the files listed here are compared.
  std::vector<std::pair<std::wstring, std::wstring>> after;
};

// Two cases depend on the order of the runs. With two [ix|a.ini|S] sections the first puts x=1
// into a.ini and takes a=1; the second puts y=1 there and takes x=1. With an include the included
// sections run first: inc.zv takes t=1 and leaves not=me in [T], then p.zv takes not=me and leaves
// q=1.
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
    // Files that a case does not list stay as the previous case left them, so a case has to name
    // each file its result depends on.
    for (const auto& [file, text] : c.before) dir.WriteText(file, text);
    Apply(L"p.zv");
    for (const auto& [file, text] : c.after) EXPECT_EQ(Read(file), text) << WideToUtf8(file);
  }
}

TEST_F(IniExchangeTest, WithoutAPresetSectionNothingHappens) {
  dir.WriteText(L"a.ini", kTarget);
  const std::string before = dir.ReadBytes(L"a.ini");
  // RunActions gets the command alone, without a section of a preset that could give or take the
  // other half.
  RunActions(run, {L"ix|a.ini|S"}, dir.path(), L"");
  EXPECT_EQ(dir.ReadBytes(L"a.ini"), before);
  EXPECT_EQ(log.lines, std::vector<std::wstring>{L"[ix|a.ini|S]"});
}

// Taking the preset's lines out before the target has been read would lose them, so p.zv has to
// keep every byte.
TEST_F(IniExchangeTest, UnreadableTargetLeavesThePreset) {
  dir.WriteText(L"p.zv", L"[ix|u.ini|S]\nx=1\n\n");
  const std::string before = dir.ReadBytes(L"p.zv");
  const test::UnreadableFile locked(dir.Path(L"u.ini"));
  Apply(L"p.zv");
  EXPECT_EQ(dir.ReadBytes(L"p.zv"), before);
  EXPECT_TRUE(locked.Untouched());
}


// --- files as other programs write them ---

// A git config as git writes it: tabs, blanks around "=", quoted names.
const std::string kGitConfig =
    "[core]\n\trepositoryformatversion = 0\n\tfilemode = true\n\tbare = false\n"
    "[remote \"origin\"]\n\turl = https://example.org/r.git\n\tfetch = +refs/heads/*:refs/remotes/origin/*\n"
    "[branch \"main\"]\n\tremote = origin\n\tmerge = refs/heads/main\n";
// A php.ini: CR LF, comment blocks, blank lines, a section holding only comments.
const std::string kPhpIni =
    "[PHP]\r\n;;;;;;;;;;;;;;;;;;;\r\n; Resource Limits ;\r\n;;;;;;;;;;;;;;;;;;;\r\n\r\n"
    "max_execution_time = 30\r\nmemory_limit = 128M\r\n\r\n; Next: dates\r\n\r\n"
    "[Date]\r\n; Defines the default timezone\r\n;date.timezone =\r\n";
// A my.cnf: keys without values.
const std::string kMyCnf = "[mysqld]\nskip-networking\nport = 3306\n\n[client]\nport = 3306\n";
// A setup.cfg: a value that goes on over indented lines.
const std::string kSetupCfg =
    "[metadata]\nname = demo\n\n[options]\ninstall_requires =\n    requests\n    click\n\n"
    "[flake8]\nmax-line-length = 79\n";
// An Unreal-style file: repeated keys with "+" in front.
const std::string kUnrealIni =
    "[Core.System]\r\nPaths=../../../Engine/Content\r\n+Paths=%GAMEDIR%Content\r\n+Paths=../Plugins\r\n";
// Line breaks of every kind, and none at the end.
const std::string kMixedEnds = "[A]\r\na = 1\nb = 2\r\n\n[B]\rc = 3";

// UTF-16 LE with its mark, as Windows writes desktop.ini.
std::string Utf16Le(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  // The low byte comes first and the high byte is zero, which is right for ASCII alone: "a"
  // becomes 61 00.
  for (const char c : ascii) bytes.append(1, c).append(1, '\0');
  return bytes;
}

// One command on a file of another program: the bytes after it with the
// layout kept and with the normalising save.
struct ShapeCase {
  // Written byte for byte, without the leading blank line that Prepare adds, since the layout
  // itself is under test.
  std::string before;
  std::wstring name;
  TStringList lines;
  std::string kept;        // kUnchangedBytes: the file is not written
  // Always compared, also when kept is kUnchangedBytes. A command that finds nothing to do may
  // skip this save too, and then the text equals before.
  std::string normalised;
};

// Asks for more than equal bytes: no write may have been attempted at all.
const std::string kUnchangedBytes = "<unchanged>";

class IniShapesTest : public IniSectionsTest {
 protected:
  // KeepLayout is read from the current preset, so one has to exist before the first command.
  // files is declared in this class and is already built when this body runs, so its address may
  // be handed to app here.
  IniShapesTest() {
    run.CurrentPreset = std::make_shared<TPresetInfo>();
    app.Host.fileSystem = &files;
  }

  void SetKeepLayout(bool keep) { run.CurrentPreset->Configuration.KeepLayout = keep; }

  // Runs the case on a.ini; true when the file was written.
  bool RunOn(const std::string& before, const std::wstring& name, const TStringList& lines) {
    dir.WriteBytes(L"a.ini", before);
    // The difference in the count shows a write even when it would put the same bytes back, which
    // a comparison of the file could not tell.
    const int attempts = files.writeAttempts;
    Run(name, lines);
    return files.writeAttempts != attempts;
  }

  // Runs each case twice from the same bytes, first with the layout kept and then with the
  // normalising save. It hides the base class's Check, so tables in this fixture are ShapeCase and
  // the log is not compared.
  void Check(const std::vector<ShapeCase>& cases) {
    for (const ShapeCase& c : cases) {
      SCOPED_TRACE(WideToUtf8(c.name + L" / " + (c.lines.empty() ? L"" : c.lines[0])));
      SetKeepLayout(true);
      const bool written = RunOn(c.before, c.name, c.lines);
      EXPECT_EQ(written, c.kept != kUnchangedBytes);
      EXPECT_EQ(dir.ReadBytes(L"a.ini"), c.kept == kUnchangedBytes ? c.before : c.kept);
      SetKeepLayout(false);
      RunOn(c.before, c.name, c.lines);
      EXPECT_EQ(dir.ReadBytes(L"a.ini"), c.normalised);
    }
  }

  test::FaultyFileSystem files{SystemFileSystem()};
};

// With the layout kept only the value changes: filemode=false turns "\tfilemode = true" into
// "\tfilemode = false". The normalising save also drops the indentation and ends each section with
// a blank line, but leaves the blanks around "=". "filemode =true" equals the value in the file,
// so nothing is written in the first mode. New keys such as ignorecase get no tab.
TEST_F(IniShapesTest, GitConfig) {
  // The sections after [core] as the normalising save writes them; the kept layout takes the same
  // part straight from kGitConfig.
  const std::string normalTail =
      "[remote \"origin\"]\nurl = https://example.org/r.git\nfetch = +refs/heads/*:refs/remotes/origin/*\n\n"
      "[branch \"main\"]\nremote = origin\nmerge = refs/heads/main\n\n";
  Check({
      {kGitConfig, L"im|a.ini|core", {L"filemode=false"},
       "[core]\n\trepositoryformatversion = 0\n\tfilemode = false\n\tbare = false\n" + kGitConfig.substr(kGitConfig.find("[remote")),
       "[core]\nrepositoryformatversion = 0\nfilemode = false\nbare = false\n\n" + normalTail},
      {kGitConfig, L"im|a.ini|core", {L"filemode =true"}, kUnchangedBytes,
       "[core]\nrepositoryformatversion = 0\nfilemode = true\nbare = false\n\n" + normalTail},
      {kGitConfig, L"ia|a.ini|core", {L"ignorecase=true", L"bare=true"},
       "[core]\n\trepositoryformatversion = 0\n\tfilemode = true\n\tbare = false\nignorecase=true\n" +
           kGitConfig.substr(kGitConfig.find("[remote")),
       "[core]\nrepositoryformatversion = 0\nfilemode = true\nbare = false\nignorecase=true\n\n" + normalTail},
      {kGitConfig, L"id|a.ini|remote \"origin\"", {L"fetch"},
       "[core]\n\trepositoryformatversion = 0\n\tfilemode = true\n\tbare = false\n"
       "[remote \"origin\"]\n\turl = https://example.org/r.git\n"
       "[branch \"main\"]\n\tremote = origin\n\tmerge = refs/heads/main\n",
       "[core]\nrepositoryformatversion = 0\nfilemode = true\nbare = false\n\n"
       "[remote \"origin\"]\nurl = https://example.org/r.git\n\n"
       "[branch \"main\"]\nremote = origin\nmerge = refs/heads/main\n\n"},
      {kGitConfig, L"iD|a.ini|branch \"main\"", {L"remote= origin"},
       kGitConfig.substr(0, kGitConfig.find("[branch")),
       "[core]\nrepositoryformatversion = 0\nfilemode = true\nbare = false\n\n"
       "[remote \"origin\"]\nurl = https://example.org/r.git\nfetch = +refs/heads/*:refs/remotes/origin/*\n\n"},
      {kGitConfig, L"in|a.ini|core", {L"bare=isbare"},
       "[core]\n\trepositoryformatversion = 0\n\tfilemode = true\n\tisbare = false\n" + kGitConfig.substr(kGitConfig.find("[remote")),
       "[core]\nrepositoryformatversion = 0\nfilemode = true\nisbare = false\n\n" + normalTail},
  });
}

TEST_F(IniShapesTest, PhpIni) {
  // The parts of kPhpIni before and after the keys of [PHP], each once as they stand and once as
  // the normalising save leaves them.
  const std::string head = "[PHP]\r\n;;;;;;;;;;;;;;;;;;;\r\n; Resource Limits ;\r\n;;;;;;;;;;;;;;;;;;;\r\n\r\n";
  const std::string normalHead = "[PHP]\r\n;;;;;;;;;;;;;;;;;;;\r\n; Resource Limits ;\r\n;;;;;;;;;;;;;;;;;;;\r\n";
  const std::string tail = "\r\n; Next: dates\r\n\r\n[Date]\r\n; Defines the default timezone\r\n;date.timezone =\r\n";
  // The blank lines inside [PHP] are gone, so the comment follows the keys directly, and a blank
  // line is added at the end.
  const std::string normalTail = "; Next: dates\r\n\r\n[Date]\r\n; Defines the default timezone\r\n;date.timezone =\r\n\r\n";
  // "; Next: dates" still belongs to [PHP]. With the layout kept a new key goes after the last
  // key, before the blank line and that comment; normalised, it goes after the comment. The substr
  // from "\r\n[Date]" starts at the blank line before the header, and size() - 2 cuts off the
  // final blank line so that the new key can stand before it. ;date.timezone is a comment and not
  // a key, so the real key is added below it.
  Check({
      {kPhpIni, L"im|a.ini|PHP", {L"memory_limit=256M"},
       head + "max_execution_time = 30\r\nmemory_limit = 256M\r\n" + tail,
       normalHead + "max_execution_time = 30\r\nmemory_limit = 256M\r\n" + normalTail},
      {kPhpIni, L"im|a.ini|PHP", {L"memory_limit = 128M"}, kUnchangedBytes,
       normalHead + "max_execution_time = 30\r\nmemory_limit = 128M\r\n" + normalTail},
      {kPhpIni, L"ia|a.ini|PHP", {L"upload_max_filesize=8M"},
       head + "max_execution_time = 30\r\nmemory_limit = 128M\r\nupload_max_filesize=8M\r\n" + tail,
       normalHead + "max_execution_time = 30\r\nmemory_limit = 128M\r\n; Next: dates\r\nupload_max_filesize=8M\r\n" +
           normalTail.substr(normalTail.find("\r\n[Date]"))},
      // A changed key and a new one: the new one goes right after the changed one.
      {kPhpIni, L"im|a.ini|PHP", {L"memory_limit=256M", L"upload_max_filesize=8M"},
       head + "max_execution_time = 30\r\nmemory_limit = 256M\r\nupload_max_filesize=8M\r\n" + tail,
       normalHead + "max_execution_time = 30\r\nmemory_limit = 256M\r\n; Next: dates\r\nupload_max_filesize=8M\r\n" +
           normalTail.substr(normalTail.find("\r\n[Date]"))},
      {kPhpIni, L"im|a.ini|Date", {L"date.timezone=UTC"}, kPhpIni + "date.timezone=UTC\r\n",
       normalHead + "max_execution_time = 30\r\nmemory_limit = 128M\r\n" +
           normalTail.substr(0, normalTail.size() - 2) + "date.timezone=UTC\r\n\r\n"},
      {kPhpIni, L"ic+|a.ini|PHP", {L"memory_limit"},
       head + "max_execution_time = 30\r\n;memory_limit = 128M\r\n" + tail,
       normalHead + "max_execution_time = 30\r\n;memory_limit = 128M\r\n" + normalTail},
      {kPhpIni, L"im|a.ini|Session", {L"session.save_path=/tmp"},
       kPhpIni + "\r\n[Session]\r\nsession.save_path=/tmp\r\n",
       normalHead + "max_execution_time = 30\r\nmemory_limit = 128M\r\n" + normalTail +
           "[Session]\r\nsession.save_path=/tmp\r\n\r\n"},
  });
}

// Kept lines keep their own ends: b=5 leaves the lone LF after a and the lone CR after [B] alone,
// while the new d=4 also gives the unfinished last line a line break. "Paths" and "+Paths" are
// different keys, so just the first line changes, and a "+Paths" that exists is not added again.
// UTF-16 files stay UTF-16 with their mark. size() - 3 cuts "79\n" from the setup.cfg.
TEST_F(IniShapesTest, OtherShapes) {
  Check({
      {kMyCnf, L"id|a.ini|mysqld", {L"skip-networking"}, "[mysqld]\nport = 3306\n\n[client]\nport = 3306\n",
       "[mysqld]\nport = 3306\n\n[client]\nport = 3306\n\n"},
      {kMyCnf, L"iC+|a.ini|client", {L"port= 3306"}, "[mysqld]\nskip-networking\nport = 3306\n\n;[client]\n;port = 3306\n",
       "[mysqld]\nskip-networking\nport = 3306\n\n;[client]\n;port = 3306\n\n"},
      {kMyCnf, L"iD|a.ini|mysqld", {}, "[client]\nport = 3306\n", "[client]\nport = 3306\n\n"},
      {kSetupCfg, L"im|a.ini|flake8", {L"max-line-length=100"},
       kSetupCfg.substr(0, kSetupCfg.size() - 3) + "100\n",
       "[metadata]\nname = demo\n\n[options]\ninstall_requires =\nrequests\nclick\n\n[flake8]\nmax-line-length = 100\n\n"},
      {kUnrealIni, L"im|a.ini|Core.System", {L"Paths=../Content"},
       "[Core.System]\r\nPaths=../Content\r\n+Paths=%GAMEDIR%Content\r\n+Paths=../Plugins\r\n",
       "[Core.System]\r\nPaths=../Content\r\n+Paths=%GAMEDIR%Content\r\n+Paths=../Plugins\r\n\r\n"},
      {kUnrealIni, L"ia|a.ini|Core.System", {L"+Paths=../Mods"}, kUnchangedBytes, kUnrealIni},
      {kMixedEnds, L"ia|a.ini|B", {L"d=4"}, "[A]\r\na = 1\nb = 2\r\n\n[B]\rc = 3\r\nd=4\r\n",
       "[A]\r\na = 1\r\nb = 2\r\n\r\n[B]\r\nc = 3\r\nd=4\r\n\r\n"},
      {kMixedEnds, L"im|a.ini|A", {L"b=5"}, "[A]\r\na = 1\nb = 5\r\n\n[B]\rc = 3",
       "[A]\r\na = 1\r\nb = 5\r\n\r\n[B]\r\nc = 3\r\n\r\n"},
      {kMixedEnds, L"im|a.ini|B", {L"c=4"}, "[A]\r\na = 1\nb = 2\r\n\n[B]\rc = 4",
       "[A]\r\na = 1\r\nb = 2\r\n\r\n[B]\r\nc = 4\r\n\r\n"},
      {Utf16Le("[.ShellClassInfo]\r\nIconResource = x.ico,0\r\n"), L"im|a.ini|.ShellClassInfo",
       {L"IconResource=y.ico,0"}, Utf16Le("[.ShellClassInfo]\r\nIconResource = y.ico,0\r\n"),
       Utf16Le("[.ShellClassInfo]\r\nIconResource = y.ico,0\r\n\r\n")},
      {Utf16Le("[.ShellClassInfo]\r\nIconResource = x.ico,0\r\n"), L"im|a.ini|.ShellClassInfo",
       {L"IconResource=x.ico,0"}, kUnchangedBytes, Utf16Le("[.ShellClassInfo]\r\nIconResource = x.ico,0\r\n\r\n")},
  });
}

// Keys are found with blanks around the name and value; a changed line
// keeps its own spacing and a new one is written as key=value.
TEST_F(IniShapesTest, KeysFoundAsProgramsReadThem) {
  // One key indented with blanks and spaced around "=", the other indented with a tab, with blanks
  // before and after its value.
  const std::string before = "[S]\n  Key = 1\n\tname=  x  \n";
  // A new value takes the place of the old one without its trailing blanks: name=y gives "name=
  // y", with the two blanks before it kept. iM moves whole lines, so Key keeps its indentation in
  // its new place. The iD line names x, which matches in spite of the blanks; in the line form
  // that means the section stays.
  Check({
      {before, L"id|a.ini|S", {L"key = 1"}, "[S]\n\tname=  x  \n", "[S]\nname=  x\n\n"},
      {before, L"id|a.ini|S", {L"key=2"}, kUnchangedBytes, before},
      {before, L"in|a.ini|S", {L" Key =K2"}, "[S]\n  K2 = 1\n\tname=  x  \n", "[S]\nK2 = 1\nname=  x\n\n"},
      {before, L"iM|a.ini|S", {L"name=y", L"key"}, "[S]\nname=  y\n  Key = 1\n",
       "[S]\nname=  y\nKey = 1\n\n"},
      {before, L"iD|a.ini", {L"S]name=x"}, kUnchangedBytes, "[S]\nKey = 1\nname=  x\n\n"},
      {before, L"iN|a.ini|S|T", {L"name=x "}, "[T]\n  Key = 1\n\tname=  x  \n", "[T]\nKey = 1\nname=  x\n\n"},
      {before, L"ic-|a.ini|S", {L"Key"}, kUnchangedBytes, "[S]\nKey = 1\nname=  x\n\n"},
  });
}

// What the programs that own these files read from what Zarvo wrote: the
// value the preset meant, once, with the layout kept or not (a setup.cfg
// normalised loses its multi-line value, so only the kept one is asked).
struct ReaderCase {
  std::string before;
  std::wstring name;
  TStringList lines;
  // Where the value is read back, which need not be the key that was changed. value is written the
  // way Python's repr shows it, so a line break appears as a backslash and an n.
  std::string section, key, value;
  // Cases that leave this out are checked in both modes.
  bool normalisedToo = true;
};

// The setup.cfg case changes [flake8] but reads install_requires, to see that a value over several
// lines next to the change comes through whole.
const ReaderCase kReaderCases[] = {
    {kGitConfig, L"im|a.ini|core", {L"filemode=false"}, "core", "filemode", "false"},
    {kGitConfig, L"in|a.ini|core", {L"bare=isbare"}, "core", "isbare", "false"},
    {kPhpIni, L"im|a.ini|PHP", {L"memory_limit=256M"}, "PHP", "memory_limit", "256M"},
    {kPhpIni, L"im|a.ini|Date", {L"date.timezone=UTC"}, "Date", "date.timezone", "UTC"},
    {kMyCnf, L"im|a.ini|mysqld", {L"port=3307"}, "mysqld", "port", "3307"},
    {kSetupCfg, L"im|a.ini|flake8", {L"max-line-length=100"}, "options", "install_requires", "\\nrequests\\nclick",
     false},
};

#ifndef _WIN32
// The shell runs the command, and just its standard output is returned; errors appear only if the
// command redirects them. A pipe that cannot be opened gives an empty string, which matches none
// of the expected values.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  // fread does not end the buffer with a zero, so exactly the n bytes it delivered are appended; 0
  // means the end or an error.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Every value Python's configparser reads for the key, or its error.
std::string ConfigParserValue(const std::string& path, const std::string& section, const std::string& key) {
  // The script stands in single quotes for the shell, so neither it nor the arguments may contain
  // one. allow_no_value accepts lines such as skip-networking, and interpolation=None takes "%"
  // literally. ConfigParser refuses a key that occurs twice, and 2>&1 brings that message into the
  // comparison.
  return Output("python3 -c 'import configparser,sys\n"
                "c=configparser.ConfigParser(allow_no_value=True,interpolation=None)\n"
                "c.read(sys.argv[1])\nprint(repr(c[sys.argv[2]][sys.argv[3]]))' '" +
                path + "' '" + section + "' '" + key + "' 2>&1");
}

TEST_F(IniShapesTest, OwnersReadTheMeantValue) {
  // command -v prints one line for each tool found, so anything but 3 means that one is missing;
  // the test is then skipped and does not fail.
  if (Output("for t in git crudini python3; do command -v $t; done | wc -l") != "3\n") GTEST_SKIP() << "git, crudini or python3 missing";
  const std::string path = WideToUtf8(dir.Path(L"a.ini"));
  for (const bool keep : {true, false}) {
    for (const ReaderCase& c : kReaderCases) {
      if (!keep && !c.normalisedToo) continue;
      SCOPED_TRACE(WideToUtf8(c.name) + (keep ? " kept" : " normalised"));
      SetKeepLayout(keep);
      RunOn(c.before, c.name, c.lines);
      // repr puts single quotes around a string, so false is printed as 'false'.
      const std::string quoted = "'" + c.value + "'";
      EXPECT_EQ(ConfigParserValue(path, c.section, c.key), quoted + "\n");
      if (c.before == kGitConfig) {
        // --get-all prints each value on a line of its own, so a key written twice would give one
        // line too many.
        EXPECT_EQ(Output("git config -f '" + path + "' --get-all " + c.section + "." + c.key), c.value + "\n");
      }
      if (c.normalisedToo && c.before != kGitConfig) {  // crudini reads no indented keys
        EXPECT_EQ(Output("crudini --get '" + path + "' '" + c.section + "' '" + c.key + "'"), c.value + "\n");
      }
    }
  }
}
#else
// The Windows profile functions read the file as Windows programs do.
TEST_F(IniShapesTest, ProfileFunctionsReadTheMeantValue) {
  for (const bool keep : {true, false}) {
    for (const ReaderCase& c : kReaderCases) {
      // A setup.cfg value over several lines cannot be read back here, as these functions take the
      // value from a single line.
      if (!c.normalisedToo) continue;
      SCOPED_TRACE(WideToUtf8(c.name) + (keep ? " kept" : " normalised"));
      SetKeepLayout(keep);
      RunOn(c.before, c.name, c.lines);
      wchar_t value[256] = {};
      GetPrivateProfileStringW(Utf8ToWide(c.section).c_str(), Utf8ToWide(c.key).c_str(), L"<none>", value, 256,
                               dir.Path(L"a.ini").c_str());
      EXPECT_EQ(WideToUtf8(value), c.value);
    }
  }
}
#endif

}  // namespace
}  // namespace zv
