// A snapshot, a change as a program makes it, a capture: the captured preset
// turns the recorded state into the changed one byte for byte, its undo
// preset turns it back, and /check finds nothing in either. Each case runs
// the real command line (StartUp) on a sandbox folder and registry key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "capture/Capture.h"
#include "capture/PresetPaths.h"
#include "capture/WatchState.h"
#include "interpreter/Registry.h"
#include "runner/StartUp.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "support/AppFixture.h"
#include "support/TestRegistry.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

// The same relative name goes both to the test folder's helpers and to the command line.
constexpr wchar_t kSettings[] = L"home\\Editor\\settings.ini";

// The cases edit this text by searching for exact pieces and replacing a fixed number of
// characters, such as 8 for "Zoom=100". A line changed here has to be followed in kCases, since
// replace throws when the search finds nothing.
constexpr char kBaseIni[] =
    "; the editor's settings\n"
    "Version=1\n"
    "\n"
    "[View]\n"
    "Theme=Light\n"
    "Zoom=100\n"
    "Font=Mono\n"
    "\n"
    "[Window]\n"
    "Left=10\n"
    "Top=20\n"
    "\n"
    "[Recent]\n"
    "File1=a.txt\n"
    "\n";

// The line break of the INI files Zarvo creates.
#ifdef _WIN32
constexpr char kNewFileBreak[] = "\r\n";
#else
constexpr char kNewFileBreak[] = "\n";
#endif

// The data is stored as the raw bytes given, with no terminator added.
RegistryValue Typed(uint32_t type, std::string data) { return {type, std::move(data)}; }
// Adds one closing UTF-16 NUL. A list of strings brings its own NULs: "a\0b\0" plus this one ends
// in the double NUL that closes a multi-string value.
RegistryValue Utf16Value(uint32_t type, std::wstring_view text) {
  return {type, WideToUtf16(text) + std::string("\0\0", 2)};
}

// What a case works on: the files below the test folder and the test key.
struct Sandbox {
  // Only references: the fixture owns both objects, and they have to outlive the sandbox.
  test::TempDir& dir;
  test::TestRegistry& registry;

  void Ini(std::string_view text) const { dir.WriteBytes(kSettings, text); }
  void Data(std::wstring_view relative, std::string_view text) const {
    dir.WriteBytes(L"home\\Editor\\Data\\" + std::wstring(relative), text);
  }
  // A path that is not there is no error for remove_all, so this can also run before anything was
  // created.
  void Remove(std::wstring_view relative) const { std::filesystem::remove_all(dir.Path(relative)); }
  void Put(const std::wstring& key, const std::wstring& name, const RegistryValue& value) const {
    registry.Put(key, name, value);
  }
  std::unique_ptr<RegistryKey> Key(const std::wstring& key) const {
    // 0x80000001 is HKEY_CURRENT_USER, the same root that WatchedKey names in words.
    return registry.service().RootKey(0x80000001u)->OpenKey(registry.keyPath() + L"\\" + key, kKeyAllAccess);
  }
  // An empty parent means the test key itself. The opened parent is a temporary that lives until
  // the statement ends, so it stays open while the tree is deleted.
  void DeleteKey(const std::wstring& parent, const std::wstring& key) const { DeleteKeyTree(Key(parent).get(), key); }
};

// Only writes and deletes nothing, so leftovers of an earlier case stay unless the folder and key
// are removed first, as Restore does.
void BaseState(const Sandbox& s) {
  s.Ini(kBaseIni);
  s.Data(L"notes.txt", "notes\n");
  s.Data(L"Sessions\\last.txt", "session\n");
  s.Data(L"Sessions\\Old\\1.txt", "old\n");
  s.Put(L"Editor", L"Theme", StringValue(L"Light"));
  s.Put(L"Editor", L"Zoom", DwordValue(100));
  s.Put(L"Editor\\Recent", L"File1", StringValue(L"a.txt"));
  s.Put(L"Editor\\Recent\\Pinned", L"P", DwordValue(1));
}

// A file as its own program lays it out (git's config): indented keys,
// blanks around "=", no blank line between sections.
constexpr char kIndentedIni[] =
    "[core]\n\trepositoryformatversion = 0\n\tfilemode = true\n\tbare = false\n"
    "[remote \"origin\"]\n\turl = https://example.org/r.git\n";

// The data folder and the registry stay as in BaseState; only the INI file is replaced.
void IndentedState(const Sandbox& s) {
  BaseState(s);
  s.Ini(kIndentedIni);
}

// One row of the round trip: before builds the state the snapshot records, and change then acts as
// the program would.
struct CaptureCase {
  const char* name;
  std::function<void(const Sandbox&)> change;
  // The INI change is beyond the INI commands: the preset copies the file.
  bool copiesIni = false;
  // Runs more than once for a case and has to give the same bytes each time, because the recorded
  // state is rebuilt before the preset is replayed.
  std::function<void(const Sandbox&)> before = BaseState;
};

// The order counts: other tests take entries 0 and 6 by index, the first for a plain INI change
// and the other for one that makes the preset copy the file.
const CaptureCase kCases[] = {
    {"keys added, changed and removed",
     [](const Sandbox& s) {
       // One edit of each kind: Theme and Top change, Toolbar is new, Font is gone.
       s.Ini(
           "; the editor's settings\nVersion=1\n\n[View]\nTheme=Dark\nZoom=100\nToolbar=1\n\n"
           "[Window]\nLeft=10\nTop=40\n\n[Recent]\nFile1=a.txt\n\n");
     }},
    {"keys before the first section",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // These keys stand above any section header, so the preset has to reach keys that belong to
       // no named section.
       text.replace(text.find("Version=1"), 9, "Version=2\nBuild=7");
       s.Ini(text);
     }},
    {"section renamed",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       text.replace(text.find("[Window]"), 8, "[Placement]");
       s.Ini(text);
     }},
    {"section removed, one added",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // Replaces everything from [Recent] to the end. [Empty] has no keys, so its bare header has
       // to be written and removed again too.
       text.replace(text.find("[Recent]"), std::string::npos, "[Plugins]\nSpell=1\n\n[Empty]\n\n");
       s.Ini(text);
     }},
    {"keys commented out by the program",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // Font turns into a comment, and ;Wrap=1 is a commented key that was no live key before;
       // both are still within the INI commands.
       text.replace(text.find("Font=Mono"), 9, ";Font=Mono\n;Wrap=1");
       s.Ini(text);
     }},
    {"section commented out",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       text.replace(text.find("[Recent]"), std::string::npos, ";[Recent]\n;File1=a.txt\n\n");
       s.Ini(text);
     }},
    {"comment added by the program",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // This comment is prose and not a commented-out key, and the case expects the preset to
       // copy the whole file.
       text.replace(text.find("Left=10"), 7, "; where the window was\nLeft=10");
       s.Ini(text);
     },
     true},
    {"key added in the middle of a section",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // The new key stands between two old ones, so adding it at the end of the section would not
       // give the same bytes.
       text.replace(text.find("Zoom=100"), 8, "Size=12\nZoom=100");
       s.Ini(text);
     }},
    {"keys in another order",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // Two changes at once: the keys swap places and Left goes from 10 to 11.
       text.replace(text.find("Left=10\nTop=20"), 14, "Top=20\nLeft=11");
       s.Ini(text);
     }},
    {"key added in a section with a comment",
     [](const Sandbox& s) {
       std::string text = kBaseIni;
       // Put together, a commented-out key and new keys in one section are expected to need a
       // copy, though other cases show each alone within the INI commands.
       text.replace(text.find("Theme=Light"), 11, ";Theme=Light\nScheme=Dark");
       text.replace(text.find("Zoom=100"), 8, "Size=12\nZoom=100");
       s.Ini(text);
     },
     true},
    {"file written with other line breaks",
     [](const Sandbox& s) {
       std::string text = kBaseIni, crlf;
       // Each line feed becomes CR LF; the keys and values stay the same, so only a byte
       // comparison shows the change.
       for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
       s.Ini(crlf);
     },
     true},
    {"a key of a file in its program's layout changed",
     [](const Sandbox& s) {
       std::string text = kIndentedIni;
       // Only the value differs, so the tab before the key and the blanks around "=" have to
       // survive the edit.
       text.replace(text.find("filemode = true"), 15, "filemode = false");
       s.Ini(text);
     },
     false, IndentedState},
    {"a key of a file in its program's layout removed",
     [](const Sandbox& s) {
       std::string text = kIndentedIni;
       // Erases to the end of the file, which leaves the header [remote "origin"] with no key
       // below it.
       text.erase(text.find("\turl"));
       s.Ini(text);
     },
     false, IndentedState},
    {"a key added to a file in its program's layout, indented as its neighbours",
     [](const Sandbox& s) {
       std::string text = kIndentedIni;
       text.replace(text.find("\tbare = false\n"), 14, "\tbare = false\n\tignorecase = true\n");
       s.Ini(text);
     },
     // A preset's lines lose their indentation, so no "im" writes it.
     true, IndentedState},
    {"INI file created",
     [](const Sandbox& s) {
       // Has to use the platform's break, because the preset creates this file anew and the result
       // is compared byte by byte.
       s.Ini(std::string("[View]") + kNewFileBreak + "Theme=Dark" + kNewFileBreak + kNewFileBreak);
     },
     false,
     [](const Sandbox& s) {
       // Takes the INI file away again after the base state, so the snapshot records it as not
       // there.
       BaseState(s);
       s.Remove(kSettings);
     }},
    {"INI file deleted", [](const Sandbox& s) { s.Remove(kSettings); }},
    {"files added, changed and removed",
     [](const Sandbox& s) {
       s.Data(L"notes.txt", "new notes\n");
       s.Data(L"todo.txt", "todo\n");
       s.Data(L"Sessions\\Now\\2.txt", "now\n");
       s.Remove(L"home\\Editor\\Data\\Sessions\\last.txt");
       // Removes a folder together with its file, and the next line adds one with nothing in it:
       // the presets have to handle folders as well as files.
       s.Remove(L"home\\Editor\\Data\\Sessions\\Old");
       s.dir.MakeFolder(L"home\\Editor\\Data\\Cache");
     }},
    {"watched folder removed", [](const Sandbox& s) { s.Remove(L"home\\Editor\\Data"); }},
    {"registry values of each type",
     [](const Sandbox& s) {
       // The quotes and the closing backslash have to be escaped in the preset's text and read
       // back unchanged.
       s.Put(L"Editor", L"Theme", StringValue(L"Dark \"night\" C:\\"));
       // Changes the type as well as the data. The length of 3 is given because the zero byte
       // would otherwise cut the literal short.
       s.Put(L"Editor", L"Zoom", Typed(kRegBinary, std::string("\x78\x00\xff", 3)));
       // The empty name stands for the key's default value.
       s.Put(L"Editor", L"", StringValue(L"Editor settings"));
       s.Put(L"Editor", L"Home", Utf16Value(kRegExpandSz, L"%USERPROFILE%\\Editor"));
       // The length of 4 keeps both embedded NULs; Utf16Value adds the last one.
       s.Put(L"Editor", L"Paths", Utf16Value(kRegMultiSz, std::wstring(L"a\0b\0", 4)));
       s.Put(L"Editor", L"Big", Typed(11, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)));
       // A line break inside the data has to survive in a preset, which is itself made of lines.
       s.Put(L"Editor", L"Lines", StringValue(L"one\ntwo"));
       s.Put(L"Editor", L"Count", DwordValue(0xdeadbeef));
       s.Put(L"Editor", L"Raw", Typed(kRegNone, ""));
     }},
    {"registry values and keys deleted, keys added",
     [](const Sandbox& s) {
       s.Key(L"Editor")->DeleteValue(L"Zoom");
       // Recent goes with its subkey Pinned, so the undo has to build two levels again; the next
       // line adds a key that holds no values.
       s.DeleteKey(L"Editor", L"Recent");
       s.registry.MakeKey(L"Editor\\Empty");
       s.Put(L"Editor\\Fonts\\Mono", L"Size", DwordValue(12));
     }},
    {"watched key deleted", [](const Sandbox& s) { s.DeleteKey(L"", L"Editor"); }},
};

// Every file below a folder with its bytes, folders marked with a "/".
std::string DumpFolder(const std::wstring& folder, const std::string& prefix = "") {
  std::string out;
  for (const FolderEntry& entry : ListFolder(SystemFileSystem(), folder)) {
    const std::string name = prefix + WideToUtf8(entry.name);
    if (entry.isFolder) {
      // A folder gets its own line, so an empty one such as Cache shows up in a comparison. The
      // path passed down ends in a separator, because names are appended to it directly.
      out += name + "/\n" + DumpFolder(folder + entry.name + kSep, name + "/");
      continue;
    }
    std::string bytes;
    SystemFileSystem().ReadWholeFile(folder + entry.name, bytes);
    out += name + "=" + bytes + "\n";
  }
  return out;
}

// Runs each test once for every registry kind that can be tested here. The members keep their
// order: sandbox_ refers to registry_ and is therefore built after it.
class CaptureTest : public test::AppFixture, public testing::WithParamInterface<test::RegistryKind> {
 protected:
  CaptureTest() : registry_(GetParam()), sandbox_{dir_, registry_} {
    // Gives the program the test's registry, so its commands and State look at the same keys.
    app_.Services.registry = &registry_.service();
    // Points the home folder into the sandbox, so captured paths below it can be written with
    // %HOME%.
    env_.Set(L"HOME", dir_.Path(L"home"));
  }

  std::wstring WatchedKey() const { return L"HKEY_CURRENT_USER\\" + registry_.keyPath() + L"\\Editor"; }

  // Drops what StartUp returns: callers judge the run by the files and keys it leaves. Tests that
  // care about failure use ExitCode instead.
  void Run(std::vector<std::wstring> args) {
    TCatalogueLists lists;
    StartUp(app_, args, lists, CaptureSwitches());
  }

  // The findings come back through the options, and an empty list means that /check found nothing.
  std::vector<std::wstring> Check(const std::vector<std::wstring>& presets) {
    std::vector<std::wstring> args{L"/check"};
    args.insert(args.end(), presets.begin(), presets.end());
    TCatalogueLists lists;
    TRunOptions options;
    StartUp(app_, args, lists, options);
    return options.problems;
  }

  // A snapshot or capture has to be over once StartUp returns, hence the expected kExit; FinishRun
  // then turns the filled options into the exit code.
  int ExitCode(const std::vector<std::wstring>& args) {
    TCatalogueLists lists;
    TRunOptions options;
    EXPECT_EQ(StartUp(app_, args, lists, options, CaptureSwitches()), StartUpResult::kExit) << args[0];
    return FinishRun(app_, options);
  }

  // Files and registry in one text, so a stray change in either breaks a comparison. It covers
  // only the home folder and the test key, which keeps the snapshot and the presets out of it.
  std::string State() { return DumpFolder(dir_.Path(L"home") + kSep) + WideToUtf8(registry_.Dump()); }

  // Deletes before it rebuilds, because the before functions only write. The snapshot and the
  // presets lie outside home and stay.
  void Restore(const CaptureCase& c) {
    sandbox_.Remove(L"home");
    sandbox_.DeleteKey(L"", L"Editor");
    c.before(sandbox_);
  }

  std::string PresetText(const std::wstring& name) { return dir_.ReadBytes(name); }

  // Writes a file of the watched folder by its name as it is: TempDir would
  // read a "\\" in it as a separator.
  void PutRaw(const std::wstring& name, const std::string& bytes) {
    // The stream is a temporary, closed when the statement ends, so the program sees the complete
    // file in the next run.
    std::ofstream(std::filesystem::path(dir_.Path(L"home\\Editor\\Data\\") + name), std::ios::binary) << bytes;
  }

  // Nothing of a capture to out.zv is there.
  void ExpectNothingWritten() {
    // The names without an extension are the folders that take the file copies of the two presets.
    for (const wchar_t* name : {L"out.zv", L"out.undo.zv", L"out", L"out.undo", L"out.zvpart"})
      EXPECT_FALSE(dir_.Exists(name)) << WideToUtf8(name);
  }

  // A full path, for tests that call CaptureChanges directly instead of through the command line.
  std::wstring SnapshotPath() { return dir_.Path(L"snap.txt"); }

  test::TestRegistry registry_;
  Sandbox sandbox_;
};

TEST_P(CaptureTest, PresetsRedoAndUndoEachChange) {
  for (const CaptureCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Restore(c);
    // The snapshot has to come before the change and the capture after it, while the changed state
    // still stands; only then may Restore wipe it.
    Run({L"/snapshot=snap.txt", kSettings, L"home\\Editor\\Data", WatchedKey()});
    const std::string recorded = State();
    c.change(sandbox_);
    const std::string changed = State();
    // A case that changes nothing would pass every later check without testing anything.
    ASSERT_NE(recorded, changed);
    Run({L"/capture=snap.txt", L"out.zv"});
    const std::string preset = PresetText(L"out.zv");
    // The preset says in its text when it copies the INI file. The comparison works both ways, so
    // a needless copy fails just like a needed one left out.
    EXPECT_EQ(preset.find("settings.ini changed in ways") != std::string::npos, c.copiesIni) << preset;

    Restore(c);
    // The replay proves something only if it starts from the recorded bytes; a difference ends the
    // test, along with the cases after this one.
    ASSERT_EQ(State(), recorded);
    Run({L"out.zv"});
    EXPECT_EQ(State(), changed) << preset;
    // Runs on the state the first preset has just produced, so it undoes exactly that.
    Run({L"out.undo.zv"});
    EXPECT_EQ(State(), recorded) << PresetText(L"out.undo.zv");
    EXPECT_EQ(Check({L"out.zv", L"out.undo.zv"}), std::vector<std::wstring>());
  }
}

TEST_P(CaptureTest, NothingChangedGivesPresetsWithoutCommands) {
  BaseState(sandbox_);
  Run({L"/snapshot=snap.txt", kSettings, L"home\\Editor\\Data", WatchedKey()});
  Run({L"/capture=snap.txt", L"out.zv"});
  for (const wchar_t* name : {L"out.zv", L"out.undo.zv"}) {
    const std::string text = PresetText(name);
    // The first header in the text has to be [Configuration], and the search after it finds no
    // second one.
    EXPECT_EQ(text.find("\n["), text.find("\n[Configuration]")) << text;
    EXPECT_EQ(text.find("\n[", text.find("\n[Configuration]") + 1), std::string::npos) << text;
  }
}

TEST_P(CaptureTest, ThePresetWorksForAnotherUser) {
  BaseState(sandbox_);
  Run({L"/snapshot=snap.txt", kSettings});
  // This case touches only the INI file, the one thing the snapshot watches here.
  kCases[0].change(sandbox_);
  Run({L"/capture=snap.txt", L"out.zv"});
  EXPECT_NE(PresetText(L"out.zv").find("|%HOME%" + WideToUtf8(std::wstring(1, kSep)) + "Editor"), std::string::npos)
      << PresetText(L"out.zv");

  dir_.WriteBytes(L"other\\Editor\\settings.ini", kBaseIni);
  // The same preset now meets another home folder with the original INI. A path stored in full
  // would edit the first user's file again and leave this one unchanged.
  env_.Set(L"HOME", dir_.Path(L"other"));
  Run({L"out.zv"});
  EXPECT_EQ(dir_.ReadBytes(L"other\\Editor\\settings.ini"), dir_.ReadBytes(kSettings));
}

TEST_P(CaptureTest, ValueNamesTheCommandsCannotReadAreLeftAsComments) {
  BaseState(sandbox_);
  Run({L"/snapshot=snap.txt", WatchedKey()});
  // The name holds "=", the sign that parts name from data in a preset's line.
  sandbox_.Put(L"Editor", L"a=b", DwordValue(1));
  sandbox_.Put(L"Editor", L"Theme", StringValue(L"Dark"));
  Run({L"/capture=snap.txt", L"out.zv"});
  const std::string text = PresetText(L"out.zv");
  EXPECT_NE(text.find("; cannot be written by a preset: \"a=b\"=dword:00000001"), std::string::npos) << text;
  // One name that cannot be written must not hold back the other values of the same key.
  EXPECT_NE(text.find("\"Theme\"=\"Dark\""), std::string::npos) << text;
  EXPECT_EQ(Check({L"out.zv", L"out.undo.zv"}), std::vector<std::wstring>());
}

TEST_P(CaptureTest, NamesTheCommandsWouldMisreadAreLeftOut) {
  BaseState(sandbox_);
  Run({L"/snapshot=snap.txt", L"home\\Editor\\Data\\", WatchedKey()});
  // The name holds a variable, which a file command would expand; "*.txt" below would be read as a
  // mask, and the "]" in the key closes a header.
  sandbox_.Data(L"50%HOME%.txt", "percent\n");
#ifndef _WIN32
  sandbox_.Data(L"*.txt", "a mask\n");
#endif
  sandbox_.Put(L"Editor\\a]b", L"Bracket", DwordValue(1));
  Run({L"/capture=snap.txt", L"out.zv"});
  const std::string text = PresetText(L"out.zv");
  EXPECT_NE(text.find("50%HOME%.txt is left out"), std::string::npos) << text;
  EXPECT_NE(text.find("a]b is left out"), std::string::npos) << text;
  EXPECT_EQ(Check({L"out.zv", L"out.undo.zv"}), std::vector<std::wstring>());

  // The undo deletes what was added, and nothing else.
  Run({L"out.undo.zv"});
  // If the undo had deleted the file "*.txt" by its name, the mask would have taken notes.txt
  // along.
  EXPECT_EQ(dir_.ReadBytes(L"home\\Editor\\Data\\notes.txt"), "notes\n");
  // What is left out stays in place, although it was added after the snapshot.
  EXPECT_TRUE(dir_.Exists(L"home\\Editor\\Data\\50%HOME%.txt"));
}

TEST_P(CaptureTest, FailuresEndWithExitCodeOne) {
  BaseState(sandbox_);
  // In order: nothing to watch, a snapshot that does not exist, a file that is no snapshot, and no
  // name for the preset.
  const std::vector<std::wstring> cases[] = {
      {L"/snapshot=snap.txt"},
      {L"/capture=missing.txt", L"out.zv"},
      {L"/capture=home\\Editor\\settings.ini", L"out.zv"},
      {L"/capture=snap.txt"},
  };
  dir_.WriteText(L"snap.txt", L"");
  Run({L"/snapshot=snap.txt", kSettings});
  for (const auto& args : cases) EXPECT_EQ(ExitCode(args), 1) << args[0];
  EXPECT_FALSE(dir_.Exists(L"out.zv"));
}

// A file that is there but cannot be read is no removed file: neither the
// snapshot nor the capture may go on as if it were missing.
TEST_P(CaptureTest, UnreadableFilesStopTheSnapshotAndTheCapture) {
  BaseState(sandbox_);
  // The file does not exist yet, so the snapshot records it as absent and succeeds.
  EXPECT_EQ(ExitCode({L"/snapshot=snap.txt", L"home\\Editor\\locked.ini"}), 0);
  {
    // Now the file is there but cannot be read until the block ends. Taken for absent, it would
    // match the record, and the capture would report no change.
    test::UnreadableFile locked(dir_.Path(L"home\\Editor\\locked.ini"));
    EXPECT_EQ(ExitCode({L"/capture=snap.txt", L"out.zv"}), 1);
    EXPECT_FALSE(dir_.Exists(L"out.zv"));
    // A new snapshot name, so that the next check can tell that nothing was written.
    EXPECT_EQ(ExitCode({L"/snapshot=other.txt", L"home\\Editor\\locked.ini"}), 1);
    EXPECT_FALSE(dir_.Exists(L"other.txt"));
  }
}

// A name that a file command would read as another file's is left out with
// a note, and neither preset touches the file it would be misread as.
TEST_P(CaptureTest, NamesFileCommandsWouldMisreadTouchNothingElse) {
  // The others are what each name would be misread as: " x" trimmed is "x", "x\nkeep" cut at the
  // break gives "x" and "keep", and "a\b" read with a separator is the file b in the folder a.
  const struct {
    const wchar_t* name;
    std::vector<std::wstring> others;
  } cases[] = {
      {L" x", {L"x"}},
#ifndef _WIN32
      {L"x ", {L"x"}},
      {L"x\nkeep", {L"x", L"keep"}},
      {L"x\rkeep", {L"x", L"keep"}},
      {L"a\\b", {L"a\\b"}},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(Shown(c.name)));
    sandbox_.Remove(L"home");
    BaseState(sandbox_);
    // Data goes through TempDir and makes the file b in the folder a, while PutRaw makes one file
    // whose name holds the backslash, so both can exist side by side.
    for (const std::wstring& other : c.others) sandbox_.Data(other, "unrelated");
    PutRaw(c.name, "old");
    Run({L"/snapshot=snap.txt", L"home\\Editor\\Data\\"});
    // The file exists before and after, with other bytes, so the redo and the undo would both need
    // a command for it.
    PutRaw(c.name, "new");
    Run({L"/capture=snap.txt", L"out.zv"});
    for (const wchar_t* preset : {L"out.zv", L"out.undo.zv"})
      EXPECT_NE(PresetText(preset).find("is left out"), std::string::npos) << PresetText(preset);
    EXPECT_EQ(Check({L"out.zv", L"out.undo.zv"}), std::vector<std::wstring>());
    // The undo runs first because the changed state is in place, then the redo; after each one the
    // unrelated files have to be untouched.
    for (const wchar_t* preset : {L"out.undo.zv", L"out.zv"}) {
      Run({preset});
      for (const std::wstring& other : c.others)
        EXPECT_EQ(dir_.ReadBytes(L"home\\Editor\\Data\\" + other), "unrelated") << WideToUtf8(preset);
    }
  }
}

// The same for a watched INI file: its commands would name another file,
// or expand a variable in its name.
TEST_P(CaptureTest, WatchedIniFilesCommandsWouldMisreadAreLeftOut) {
  // %HOME% would be expanded, a "|" would cut the path, which the presets write after that sign,
  // and the trailing blank would be trimmed to the real settings.ini.
  const wchar_t* cases[] = {
      L"home\\Editor\\%HOME%.ini",
#ifndef _WIN32
      L"home\\Editor\\a|b.ini",
      L"home\\Editor\\settings.ini ",
#endif
  };
  for (const wchar_t* watched : cases) {
    SCOPED_TRACE(WideToUtf8(watched));
    BaseState(sandbox_);
    dir_.WriteBytes(watched, kBaseIni);
    Run({L"/snapshot=snap.txt", watched});
    dir_.WriteBytes(watched, "[View]\nTheme=Dark\n");
    Run({L"/capture=snap.txt", L"out.zv"});
    for (const wchar_t* preset : {L"out.zv", L"out.undo.zv"}) {
      const std::string text = PresetText(preset);
      EXPECT_NE(text.find("is left out"), std::string::npos) << text;
      EXPECT_EQ(text.find("\n[", text.find("\n[Configuration]") + 1), std::string::npos) << text;
    }
    Run({L"out.undo.zv"});
    // Only the oddly named file was changed, so settings.ini has to hold its base text still.
    EXPECT_EQ(dir_.ReadBytes(kSettings), kBaseIni);
  }
}

// A snapshot edited to name files outside what it watched makes the
// capture fail, and write nothing.
TEST_P(CaptureTest, TamperedSnapshotsAreRefused) {
  BaseState(sandbox_);
  // Lies beside the watched folder Data and not in it, so the snapshot has no business naming it.
  dir_.WriteBytes(L"home\\Editor\\outside.txt", "outside\n");
  Run({L"/snapshot=snap.txt", L"home\\Editor\\Data\\"});
  const std::string snapshot = dir_.ReadBytes(L"snap.txt");
  const std::string sep(1, static_cast<char>(kSep));
  // The size and hash are the file's true ones, 8 being the length of "outside\n", so a line is
  // refused for its path and not for a wrong state.
  const std::string state = "|8|1|" + WideToUtf8(TextHash("outside\n")) + "\r\n";
  // The paths climb out with "..", climb out through a watched folder, or are absolute; one does
  // so as a folder. The notes.txt line names a watched file but carries a path where the hash
  // belongs.
  const std::string lines[] = {
      "File=.." + sep + "outside.txt" + state,
      "File=Sessions" + sep + ".." + sep + ".." + sep + "outside.txt" + state,
      "File=" + WideToUtf8(dir_.Path(L"home\\Editor\\outside.txt")) + state,
      "Folder=Sessions" + sep + ".." + sep + "..\r\n",
      "File=notes.txt|6|1|.." + sep + ".." + sep + "outside\r\n",
#ifndef _WIN32
      "File=..\\outside.txt" + state,
#endif
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // Starts from the unchanged snapshot each time, so exactly one added line is on trial.
    dir_.WriteBytes(L"snap.txt", snapshot + line);
    EXPECT_EQ(ExitCode({L"/capture=snap.txt", L"out.zv"}), 1);
    // The command line gives only the exit code, so a direct call shows that the refusal has the
    // right reason.
    const CaptureOutcome outcome = CaptureChanges(app_, SnapshotPath(), dir_.Path(L"out.zv"));
    EXPECT_NE(outcome.message.find(L"was changed or is damaged"), std::wstring::npos) << WideToUtf8(outcome.message);
    ExpectNothingWritten();
    EXPECT_EQ(dir_.ReadBytes(L"home\\Editor\\outside.txt"), "outside\n");
  }
}

// A copy the snapshot keeps that is no longer what it recorded would be put
// back by the undo preset: the capture fails instead.
TEST_P(CaptureTest, ChangedCopiesOfTheSnapshotFailTheCapture) {
  for (const bool removed : {false, true}) {
    sandbox_.Remove(L"home");
    // The kept copies lie beside the snapshot and not below home, so the second pass has to clear
    // them itself.
    std::filesystem::remove_all(dir_.Path(L"snap.txt.files"));
    BaseState(sandbox_);
    Run({L"/snapshot=snap.txt", kSettings, L"home\\Editor\\Data\\"});
    sandbox_.Data(L"notes.txt", "new notes\n");
    // Spoils all the copies, so the test does not depend on how they are named.
    for (const FolderEntry& copy : ListFolder(SystemFileSystem(), dir_.Path(L"snap.txt.files\\"))) {
      if (removed) std::filesystem::remove(std::filesystem::path(dir_.Path(L"snap.txt.files\\") + copy.name));
      else dir_.WriteBytes(L"snap.txt.files\\" + copy.name, "tampered");
    }
    EXPECT_EQ(ExitCode({L"/capture=snap.txt", L"out.zv"}), 1) << removed;
    ExpectNothingWritten();
  }
}

// A capture that fails half-way through writing leaves nothing behind.
TEST_P(CaptureTest, AFailedCaptureWritesNothing) {
  BaseState(sandbox_);
  Run({L"/snapshot=snap.txt", kSettings, L"home\\Editor\\Data\\"});
  // Entry 6 makes the preset copy the INI file, which gives the capture copies to place besides
  // the blocked notes.txt.
  kCases[6].change(sandbox_);
  sandbox_.Data(L"notes.txt", "new notes\n");
  // The undo preset's copy of notes.txt cannot be put where a folder is.
  dir_.MakeFolder(L"out.undo\\2\\notes.txt");
  EXPECT_EQ(ExitCode({L"/capture=snap.txt", L"out.zv"}), 1);
  // The folder out.undo was made by the test and stays; the subfolder 1 in it would come from the
  // capture.
  for (const wchar_t* name : {L"out.zv", L"out.undo.zv", L"out", L"out.zvpart", L"out.undo\\1"})
    EXPECT_FALSE(dir_.Exists(name)) << WideToUtf8(name);
}

// A link is a file that no file command can make again: one that appeared,
// went or was replaced is named in the header, and no command touches what
// stands in its place.
TEST_P(CaptureTest, LinksAreNamedAsLeftOut) {
  BaseState(sandbox_);
  const std::filesystem::path data(dir_.Path(L"home\\Editor\\Data\\"));
  std::error_code error;
  // The error code lets the test skip where links may not be made; the later call throws instead,
  // as links are known to work by then.
  std::filesystem::create_symlink(data / "notes.txt", data / "cfg", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  Run({L"/snapshot=snap.txt", L"home\\Editor\\Data\\"});
  // The link has to go first: writing to cfg while it is still a link would overwrite notes.txt.
  std::filesystem::remove(data / "cfg");
  sandbox_.Data(L"cfg", "a file now\n");
  std::filesystem::create_symlink(data / "notes.txt", data / "new-link");
  Run({L"/capture=snap.txt", L"out.zv"});
  for (const wchar_t* preset : {L"out.zv", L"out.undo.zv"}) {
    const std::string text = PresetText(preset);
    for (const char* link : {"cfg is left out", "new-link is left out"})
      EXPECT_NE(text.find(link), std::string::npos) << text;
  }
  Run({L"out.undo.zv"});
  EXPECT_EQ(dir_.ReadBytes(L"home\\Editor\\Data\\cfg"), "a file now\n");
  EXPECT_TRUE(std::filesystem::is_symlink(data / "new-link"));
  // A command that wrote through one of the links would have changed this file.
  EXPECT_EQ(dir_.ReadBytes(L"home\\Editor\\Data\\notes.txt"), "notes\n");
}

// "/dry" reads and checks, writes nothing, and says so.
TEST_P(CaptureTest, ADryRunWritesNothingAndSaysSo) {
  BaseState(sandbox_);
  const std::vector<std::wstring> runs[] = {
      {L"/dry", L"/snapshot=dry.txt", kSettings},
      {L"/dry", L"/capture=snap.txt", L"out.zv"},
  };
  Run({L"/snapshot=snap.txt", kSettings});
  // Gives the dry capture a real difference to work on, so that writing nothing means something.
  kCases[0].change(sandbox_);
  for (const auto& args : runs) {
    // googletest allows one capture of the output at a time, so each run ends its own before the
    // next begins.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ExitCode(args), 0) << WideToUtf8(args[1]);
    const std::string said = testing::internal::GetCapturedStdout();
#ifndef _WIN32
    EXPECT_EQ(said.find("wrote"), std::string::npos) << said;
    EXPECT_NE(said.find("a dry run writes nothing"), std::string::npos) << said;
#endif
  }
  EXPECT_FALSE(dir_.Exists(L"dry.txt"));
  EXPECT_FALSE(dir_.Exists(L"dry.txt.files"));
  ExpectNothingWritten();
}

// The search goes on one character further, so overlapping finds count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// A thing watched twice, or inside another watched key or folder, is
// captured once.
TEST_P(CaptureTest, WhatIsWatchedTwiceIsCapturedOnce) {
  BaseState(sandbox_);
  // Names the key under both spellings of its root, a key inside it, the folder twice and a file
  // inside that folder.
  Run({L"/snapshot=snap.txt", WatchedKey(), L"HKCU\\" + registry_.keyPath() + L"\\Editor", WatchedKey() + L"\\Recent",
       L"home\\Editor\\Data\\", L"home\\Editor\\Data\\notes.txt", L"home\\Editor\\Data\\"});
  sandbox_.Put(L"Editor", L"a=b", DwordValue(1));
  sandbox_.Put(L"Editor\\Recent", L"File2", StringValue(L"b.txt"));
  sandbox_.Data(L"notes.txt", "new notes\n");
  Run({L"/capture=snap.txt", L"out.zv"});
  const std::string text = PresetText(L"out.zv");
  EXPECT_EQ(Count(text, "; cannot be written by a preset"), 1u) << text;
  EXPECT_EQ(Count(text, "\"File2\"="), 1u) << text;
  EXPECT_EQ(Count(text, "[fC]"), 1u) << text;
  // The undo would have to delete "a=b", which gives a note with its own wording, again only once.
  EXPECT_EQ(Count(PresetText(L"out.undo.zv"), "; cannot be deleted by a preset"), 1u) << PresetText(L"out.undo.zv");
}

// A path that cannot be read is told once, though two watches meet it or
// both presets need the snapshot's copy of it.
TEST_P(CaptureTest, EachUnreadablePathIsToldOnce) {
  BaseState(sandbox_);
  const std::wstring folder = dir_.Path(L"home\\Editor\\"), locked = dir_.Path(L"home\\Editor\\locked.ini");
  {
    test::UnreadableFile file(locked);
    // The folder watch meets the locked file and the second watch names it directly.
    const CaptureOutcome snapshot = TakeSnapshot(app_, dir_.Path(L"twice.txt"), {folder, locked});
    // The whole message is compared, so a second line for the same path fails the test.
    EXPECT_EQ(snapshot.message, L"zarvo: cannot read " + locked + L"\n");
  }
  ASSERT_TRUE(TakeSnapshot(app_, dir_.Path(L"snap.txt"), {dir_.Path(kSettings)}).ok);
  sandbox_.Ini("[Changed]\r\n");
  const std::wstring store = dir_.Path(L"snap.txt.files\\");
  // One file is watched, so the store holds the copy of that file; at throws if the store is
  // empty.
  const std::wstring copy = store + ListFolder(SystemFileSystem(), store).at(0).name;
  ASSERT_TRUE(SystemFileSystem().DeleteSingleFile(copy));
  // An unreadable file takes the place of the deleted copy, so the copy is there by name but
  // cannot be read.
  test::UnreadableFile file(copy);
  const CaptureOutcome capture = CaptureChanges(app_, dir_.Path(L"snap.txt"), dir_.Path(L"out.zv"));
  EXPECT_FALSE(capture.ok);
  EXPECT_EQ(capture.message, L"zarvo: the snapshot's copy " + copy + L" of " + dir_.Path(kSettings) +
                                 L" cannot be read\nzarvo: nothing was written\n");
}

// The registry kind becomes the ending of each test's name, for which googletest allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Registries, CaptureTest, testing::ValuesIn(test::TestableRegistryKinds()),
                         [](const auto& info) { return test::RegistryKindName(info.param); });

}  // namespace
}  // namespace zv
