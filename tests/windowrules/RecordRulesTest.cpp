// Recording a preset from the window, without the window: the watch list,
// the suggested paths, the name, and start, finish and cancel on real files
// in a temporary folder.

#include "windowrules/RecordRules.h"

#include <gtest/gtest.h>

#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"
#include "runner/StartUp.h"
#include "support/AppFixture.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using Paths = std::vector<std::wstring>;

// Adds a folder listing to the application fixture, so that a test can state exactly which files a
// step left behind, and not only that an expected one is there.
class RecordRulesTest : public test::AppFixture {
 protected:
  // Names in a folder below the test folder, in listing order.
  Paths Entries(const std::wstring& relative) {
    Paths names;
    for (const FolderEntry& entry : ListFolder(SystemFileSystem(), dir_.Path(relative))) names.push_back(entry.name);
    return names;
  }
};

TEST(RecordRules, DefaultNameFromTheLocalTime) {
  // Numbers are padded to two digits, and a dot separates hours from minutes because a colon is
  // refused in a preset's name.
  EXPECT_EQ(DefaultRecordName({2026, 12, 16, 14, 5}), L"Recorded 2026-12-16 14.05");
  EXPECT_EQ(DefaultRecordName({2027, 1, 2, 0, 0}), L"Recorded 2027-01-02 00.00");
}

TEST(RecordRules, FolderOfTheNode) {
  EXPECT_EQ(RecordFolder(NodeKind::kCategory, L"cat/", L"free/"), L"cat/");
  EXPECT_EQ(RecordFolder(NodeKind::kFreePresets, L"cat/", L"free/"), L"free/");
  // A preset or no node gives no folder to record into, which agrees with the context menu hiding
  // the record entry for both.
  EXPECT_EQ(RecordFolder(NodeKind::kPreset, L"cat/", L"free/"), L"");
  EXPECT_EQ(RecordFolder(NodeKind::kNone, L"cat/", L"free/"), L"");
}

TEST_F(RecordRulesTest, NamesThatAreRefusedAndTheFileOfOneThatIsNot) {
  // Four ways for a name to be taken: by the preset itself, by an undo preset left alone, by a
  // folder of the same name, and by a folder with the .zvpart ending.
  dir_.WriteText(L"Cat\\Fast.zv", L"");
  dir_.WriteText(L"Cat\\Gone.undo.zv", L"");
  dir_.MakeFolder(L"Cat\\Data");
  dir_.MakeFolder(L"Cat\\Stopped.zvpart");
  const std::wstring folder = dir_.Path(L"Cat\\");
  struct Case {
    std::wstring typed;
    RecordNameFault fault;
    std::wstring file;  // below the folder, when there is no fault
  };
  // Outer blanks and a .zv ending in any letter case are dropped before the name is judged, so
  // ".zv" is empty and "  Dark theme .ZV " becomes "Dark theme". Device names are refused in any
  // letter case and also with an extension, as in "nul.txt", but only as the whole name: "Console"
  // and "COM0" pass. A dot is refused at either end and allowed inside, which the default name
  // relies on.
  const Case cases[] = {
      {L"", RecordNameFault::kEmpty, L""},
      {L"   ", RecordNameFault::kEmpty, L""},
      {L".zv", RecordNameFault::kEmpty, L""},
      {L"a/b", RecordNameFault::kBadCharacter, L""},
      {L"a\\b", RecordNameFault::kBadCharacter, L""},
      {L"C:x", RecordNameFault::kBadCharacter, L""},
      {L"50%", RecordNameFault::kBadCharacter, L""},
      {L"what?", RecordNameFault::kBadCharacter, L""},
      {L"a|b", RecordNameFault::kBadCharacter, L""},
      {L"tab\there", RecordNameFault::kBadCharacter, L""},
      {L".hidden", RecordNameFault::kBadCharacter, L""},
      {L"ends.", RecordNameFault::kBadCharacter, L""},
      {L"CON", RecordNameFault::kReservedName, L""},
      {L"nul.txt", RecordNameFault::kReservedName, L""},
      {L"Com1", RecordNameFault::kReservedName, L""},
      {L"LPT9", RecordNameFault::kReservedName, L""},
      {L"Fast", RecordNameFault::kTaken, L""},
      {L"Fast.zv", RecordNameFault::kTaken, L""},
      {L"Gone", RecordNameFault::kTaken, L""},
      {L"Data", RecordNameFault::kTaken, L""},
      {L"Stopped", RecordNameFault::kTaken, L""},
      {L"COM0", RecordNameFault::kNone, L"COM0.zv"},
      {L"Console", RecordNameFault::kNone, L"Console.zv"},
      {L"  Dark theme .ZV ", RecordNameFault::kNone, L"Dark theme.zv"},
      {L"Recorded 2026-12-16 14.05", RecordNameFault::kNone, L"Recorded 2026-12-16 14.05.zv"},
  };
  for (const Case& c : cases) {
    const TRecordName name = CheckRecordName(SystemFileSystem(), folder, c.typed);
    EXPECT_EQ(name.fault, c.fault) << c.typed;
    // A refused name must come with an empty path, so that nothing can be written under it by
    // mistake.
    EXPECT_EQ(name.presetPath, c.file.empty() ? L"" : folder + c.file) << c.typed;
  }
}

TEST_F(RecordRulesTest, AFreeNameCountsOnPastTheTakenOnes) {
  const std::wstring folder = dir_.Path(L"Cat\\");
  EXPECT_EQ(FreeRecordName(SystemFileSystem(), folder, L"Rec"), L"Rec");
  dir_.WriteText(L"Cat\\Rec.zv", L"");
  EXPECT_EQ(FreeRecordName(SystemFileSystem(), folder, L"Rec"), L"Rec (2)");
  // The undo preset alone is enough to take "Rec (2)", because recording under that name would
  // write a file of the same name. Counting starts at 2, so the next free one is 3.
  dir_.WriteText(L"Cat\\Rec (2).undo.zv", L"");
  EXPECT_EQ(FreeRecordName(SystemFileSystem(), folder, L"Rec"), L"Rec (3)");
}

TEST_F(RecordRulesTest, TheWatchListTakesWholePathsAndKeysOnce) {
  env_.Set(L"EDITOR_HOME", dir_.Path(L"home"));
  const std::wstring settings = dir_.Path(L"home\\settings.ini");
  // The settings file is given twice, once through a variable with blanks around it and once
  // written out. The key comes in three spellings, and one line ends in a bare LF, so expansion,
  // trimming, line splitting and the search for repeats are all needed to get the short list
  // below.
  const std::wstring text =
      L"  %EDITOR_HOME%" + std::wstring(1, kSep) + L"settings.ini  \r\n\r\n" + settings + L"\r\n" +
      dir_.Path(L"Data\\") +
      L"\nHKCU\\Software\\Vendor\r\nhkcu\\software\\vendor\r\nHKEY_CURRENT_USER\\Software\\Vendor\r\n" +
      L"relative.ini\r\n   \r\n%NOT_SET%\\x.ini";
  const TWatchList list = ParseWatchList(text, env_);
  // The first spelling of a repeated entry is the one kept, and the order of the lines is
  // preserved.
  EXPECT_EQ(list.entries, Paths({settings, dir_.Path(L"Data\\"), L"HKCU\\Software\\Vendor"}));
  // A variable that is not set stays in the text as typed, so the path does not count as whole and
  // is reported in the user's own words.
  EXPECT_EQ(list.notWhole, Paths({L"relative.ini", L"%NOT_SET%\\x.ini"}));

  const TLanguage english = EnglishLanguage();
  // Lines that are not whole make the list a problem even though it also holds three usable
  // entries.
  EXPECT_EQ(WatchListProblem(english, list),
            L"Give whole paths (C:\\...) or registry keys (HKEY_CURRENT_USER\\...), one a line. Not whole: "
            L"\r\nrelative.ini\r\n%NOT_SET%\\x.ini");
  EXPECT_EQ(WatchListProblem(english, ParseWatchList(L" \r\n", env_)),
            L"List at least one INI file, folder or registry key to watch.");
  // An empty message is the sign that recording may start.
  EXPECT_EQ(WatchListProblem(english, ParseWatchList(settings, env_)), L"");
}

TEST(RecordRules, AWatchLineIsAddedOnce) {
  struct Case {
    std::wstring text, path, expected;
  };
  // A missing line end is supplied before the new line is added. The search for an existing line
  // ignores letter case and outer blanks, and when it finds one the text comes back unchanged.
  const Case cases[] = {
      {L"", L"a.ini", L"a.ini\r\n"},
      {L"b.ini", L"a.ini", L"b.ini\r\na.ini\r\n"},
      {L"b.ini\r\n", L"a.ini", L"b.ini\r\na.ini\r\n"},
      {L"b.ini\r\n  A.INI \r\n", L"a.ini", L"b.ini\r\n  A.INI \r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithWatchLine(c.text, c.path), c.expected) << c.text;
}

TEST(RecordRules, MessagesOfRefusedNamesAndFailedSteps) {
  const TLanguage english = EnglishLanguage();
  struct Case {
    RecordNameFault fault;
    std::wstring typed, expected;
  };
  // The message quotes the name without its outer blanks: " nul " is shown as "nul".
  const Case cases[] = {
      {RecordNameFault::kEmpty, L" ", L"Type a name for the new preset."},
      {RecordNameFault::kBadCharacter, L"a/b",
       L"A preset's name cannot hold any of \\/:*?\"<>|%, nor begin or end with a dot."},
      {RecordNameFault::kReservedName, L" nul ", L"Windows keeps the name \"nul\" for a device: choose another name."},
      {RecordNameFault::kTaken, L"Fast",
       L"A preset named \"Fast\", its undo preset or their files are there already: choose another name."},
      {RecordNameFault::kNone, L"Fine", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordNameProblem(english, c.fault, c.typed), c.expected) << c.typed;
  // Each line loses its program prefix, LF becomes CR LF for the window, and the line end at the
  // close is dropped. A blank line follows the lead.
  EXPECT_EQ(RecordFailureText(L"Lead:", L"zarvo: cannot read x\nzarvo: nothing was written\n"),
            L"Lead:\r\n\r\ncannot read x\r\nnothing was written");
}

// The category's presets name INI files, folders and keys: each once, in
// the order they name them, whole; commands that change nothing watchable
// and paths through variables that are not set give nothing.
TEST_F(RecordRulesTest, SuggestionsAreThePathsTheCategorysPresetsName) {
  env_.Set(L"EDITOR_HOME", dir_.Path(L"home"));
  const std::wstring sep(1, kSep);
  // Three lines of this preset give a suggestion: the settings file, rel.ini and the registry key,
  // which loses its closing backslash. The process line, the message, the include, the commented
  // section and the path through the unset variable give none.
  dir_.WriteText(L"Presets\\Cat\\a.zv",
                 L"[Configuration]\r\nName=A\r\n[PreActions]\r\npeq|editor.exe\r\n"
                 L"[im|%EDITOR_HOME%" +
                     sep +
                     L"settings.ini|View]\r\nZoom=1\r\n"
                     L"[im|rel.ini|View]\r\nZoom=1\r\n"
                     L"[rm|HKCU\\Software\\Vendor\\Tool\\]\r\n\"A\"=dword:00000001\r\n"
                     L"[dmI|Done|Zarvo]\r\n[#include|other.zv]\r\n[;im|commented.ini|S]\r\n"
                     L"[im|%NOT_SET%" +
                     sep + L"x.ini|S]\r\nK=1\r\n");
  // Of the copy section only the target folder is suggested, not Backup. A mask such as Logs\*.log
  // gives its folder, and a plain name gives the file. The INI file and both registry sections
  // repeat entries of the first preset in other spellings, so they add nothing when the two are
  // read together.
  dir_.WriteText(L"Presets\\Cat\\b.zv", L"[fC|Backup" + sep + L"|%EDITOR_HOME%" + sep + L"Copy" + sep +
                                            L"]\r\nsettings.ini|\r\n"
                                            L"[fd]\r\nLogs" +
                                            sep +
                                            L"*.log|\r\nold.txt|\r\n"
                                            L"[Im|REL.INI|View]\r\nZoom=1\r\n"
                                            L"[rd|hkcu\\software\\vendor\\tool]\r\n\"A\"\r\n"
                                            L"[rn|HKEY_CURRENT_USER\\Software\\Vendor\\Tool]\r\n\"A\"=\"B\"\r\n");
  app_.MainSettings->Configuration.PresetsDirectory = dir_.Path(L"Presets\\");
  const auto category = LoadCategory(app_.Host, dir_.Path(L"Presets\\Cat\\"), app_.MainSettings);
  // Relative names are completed from the test folder, which serves as the program folder, and not
  // from the folder of the preset.
  const Paths expected = {dir_.Path(L"home\\settings.ini"), dir_.Path(L"rel.ini"), L"HKCU\\Software\\Vendor\\Tool",
                          dir_.Path(L"home\\Copy\\"),       dir_.Path(L"Logs\\"),  dir_.Path(L"old.txt")};
  EXPECT_EQ(RecordSuggestions(app_.Host, NodeKind::kCategory, category, {}), expected);

  // The free presets node: the free preset files of the lists.
  TCatalogueLists lists;
  lists.FreePresetFiles = {dir_.Path(L"Presets\\Cat\\b.zv")};
  // Only b.zv is read now, although the category is passed as well: home\settings.ini is gone.
  // With a.zv out of the way, the INI file and the key appear in the spelling b.zv uses, at the
  // place where it first names them.
  EXPECT_EQ(RecordSuggestions(app_.Host, NodeKind::kFreePresets, category, lists),
            Paths({dir_.Path(L"home\\Copy\\"), dir_.Path(L"Logs\\"), dir_.Path(L"old.txt"), dir_.Path(L"REL.INI"),
                   L"hkcu\\software\\vendor\\tool"}));
}

// Start, a change as the program makes it, Finish: the preset and its undo
// preset are in the category, the undo preset puts the file back byte for
// byte, and the snapshot's folder is gone from the temporary folder.
TEST_F(RecordRulesTest, StartChangeFinishWritesBothPresetsAndLeavesNoSnapshot) {
  // The comment and the blank last line are there to be lost: an undo that merely restored the
  // value of Theme could still fail the byte comparison at the end.
  const std::string before = "; mine\r\n[View]\r\nTheme=Light\r\n\r\n";
  dir_.WriteBytes(L"home\\settings.ini", before);
  dir_.MakeFolder(L"temp");
  dir_.MakeFolder(L"Presets\\Cat");
  TRecording recording(app_, dir_.Path(L"temp"));
  const CaptureOutcome started = recording.Start({dir_.Path(L"home\\settings.ini")});
  // Stops the test on failure, since every later step needs the snapshot.
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(recording.CurrentStep(), TRecording::Step::kWatching);
  EXPECT_EQ(recording.SnapshotFolder(), dir_.Path(L"temp\\zarvo-record-1\\"));
  EXPECT_EQ(Entries(L"temp"), Paths({L"zarvo-record-1"}));
  // Starting only takes the snapshot; the category stays empty until Finish.
  EXPECT_EQ(Entries(L"Presets\\Cat"), Paths());

  // One value is changed and one key is added, so the undo preset has both to restore a value and
  // to remove a key.
  dir_.WriteBytes(L"home\\settings.ini", "; mine\r\n[View]\r\nTheme=Dark\r\nZoom=120\r\n\r\n");
  const std::wstring preset = dir_.Path(L"Presets\\Cat\\Dark.zv");
  const CaptureOutcome finished = recording.Finish(preset);
  ASSERT_TRUE(finished.ok) << finished.message;
  EXPECT_EQ(recording.CurrentStep(), TRecording::Step::kFinished);
  // The folder name is cleared together with the folder, so it cannot lead to files that no longer
  // exist.
  EXPECT_EQ(recording.SnapshotFolder(), L"");
  EXPECT_EQ(Entries(L"temp"), Paths());
  EXPECT_EQ(Entries(L"Presets\\Cat"), Paths({L"Dark.undo.zv", L"Dark.zv"}));

  // Its description says what was watched, as the information pane shows it.
  const auto loaded = LoadPreset(app_.Host, preset, nullptr);
  // The description is stored with escapes; without decoding them the line break expected below
  // would not be found.
  const std::wstring shown = UnescapeText(loaded->Configuration.Description);
  EXPECT_TRUE(shown.starts_with(L"The changes captured on ")) << shown;
  // Below the program folder, the preset names it relative to that.
  EXPECT_TRUE(shown.ends_with(L" in:\r\n  INI file home" + std::wstring(1, kSep) + L"settings.ini")) << shown;

  TCatalogueLists lists;
  // Runs the undo preset through the normal start of the program, so the file that was written is
  // also shown to load and work.
  StartUp(app_, {dir_.Path(L"Presets\\Cat\\Dark.undo.zv")}, lists);
  EXPECT_EQ(dir_.ReadBytes(L"home\\settings.ini"), before);
}

TEST_F(RecordRulesTest, CancelAndTheEndOfARecordingRemoveTheSnapshot) {
  dir_.WriteBytes(L"settings.ini", "[View]\r\n");
  dir_.MakeFolder(L"temp");
  {
    TRecording recording(app_, dir_.path() + L"temp");
    ASSERT_TRUE(recording.Start({dir_.Path(L"settings.ini")}).ok);
    EXPECT_EQ(Entries(L"temp"), Paths({L"zarvo-record-1"}));
    recording.Cancel();
    EXPECT_EQ(Entries(L"temp"), Paths());
    EXPECT_EQ(recording.CurrentStep(), TRecording::Step::kChoosing);
    // After Cancel there is no snapshot to compare with, so Finish is refused; the last line of
    // the test confirms that it wrote no file.
    EXPECT_FALSE(recording.Finish(dir_.Path(L"out.zv")).ok);
    // A cancelled recording can be started again, but a second start while it is watching is
    // refused. The recording is left running on purpose, so that the end of the block destroys it
    // in that state.
    ASSERT_TRUE(recording.Start({dir_.Path(L"settings.ini")}).ok);
    EXPECT_FALSE(recording.Start({dir_.Path(L"settings.ini")}).ok) << "started twice";
  }
  // Nothing called Cancel this time: the destructor removed the snapshot.
  EXPECT_EQ(Entries(L"temp"), Paths());
  EXPECT_FALSE(dir_.Exists(L"out.zv"));
}

// A snapshot or capture that fails writes nothing; a failed capture keeps
// the snapshot, so that Finish can be tried again.
TEST_F(RecordRulesTest, FailedStepsWriteNothing) {
  dir_.MakeFolder(L"temp");
  dir_.MakeFolder(L"Cat");
  TRecording recording(app_, dir_.Path(L"temp"));
  // An empty watch list and a missing temporary folder are both refused before any snapshot folder
  // is made.
  EXPECT_FALSE(recording.Start({}).ok);
  EXPECT_FALSE(TRecording(app_, L"").Start({dir_.Path(L"settings.ini")}).ok) << "no temporary folder";
  EXPECT_EQ(Entries(L"temp"), Paths());
  {
    test::UnreadableFile locked(dir_.Path(L"locked.ini"));
    const CaptureOutcome outcome = recording.Start({dir_.Path(L"locked.ini")});
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(L"cannot read"), std::wstring::npos) << outcome.message;
    // A snapshot that fails halfway takes its own folder with it, and the step stays at choosing
    // so that the user can correct the list.
    EXPECT_EQ(Entries(L"temp"), Paths());
    EXPECT_EQ(recording.CurrentStep(), TRecording::Step::kChoosing);
  }

  dir_.WriteBytes(L"settings.ini", "[View]\r\nA=1\r\n");
  // The test has not created other.ini yet, and Start accepts it all the same: a watched file may
  // be missing when recording begins.
  ASSERT_TRUE(recording.Start({dir_.Path(L"settings.ini"), dir_.Path(L"other.ini")}).ok);
  dir_.WriteBytes(L"settings.ini", "[View]\r\nA=2\r\n");
  {
    // Makes the second watched file unreadable for this block only, so Finish fails although
    // settings.ini holds a change that could be captured.
    test::UnreadableFile locked(dir_.Path(L"other.ini"));
    const CaptureOutcome outcome = recording.Finish(dir_.Path(L"Cat\\Rec.zv"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(L"nothing was written"), std::wstring::npos) << outcome.message;
    // Neither of the two presets may be left, not even for the file that could be read.
    EXPECT_EQ(Entries(L"Cat"), Paths());
    EXPECT_EQ(recording.CurrentStep(), TRecording::Step::kWatching);
    EXPECT_EQ(Entries(L"temp"), Paths({L"zarvo-record-1"}));
  }
  // With other.ini deleted the folder is back to what Start saw, so only the change in
  // settings.ini is left to record.
  ASSERT_TRUE(SystemFileSystem().DeleteSingleFile(dir_.Path(L"other.ini")));
  // The same recording goes on from its kept snapshot, with no new Start; a new one would take A=2
  // as the state to return to.
  const CaptureOutcome again = recording.Finish(dir_.Path(L"Cat\\Rec.zv"));
  EXPECT_TRUE(again.ok) << again.message;
  EXPECT_EQ(Entries(L"Cat"), Paths({L"Rec.undo.zv", L"Rec.zv"}));
  EXPECT_EQ(Entries(L"temp"), Paths());
}

}  // namespace
}  // namespace zv
