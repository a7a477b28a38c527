// Presets applied with a journal, then undone: what was there comes back
// byte for byte, files changed since are left, an undo can be undone, and
// an application cut off half-way still leaves an entry that undoes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "interpreter/ApplicationDriver.h"
#include "runner/ChangeTracking.h"
#include "runner/JournalCommands.h"
#include "runner/StartUp.h"
#include "journal/JournalFolder.h"
#include "journal/JournalFixture.h"
#include "support/AppFixture.h"
#include "support/StepWatch.h"
#include "support/Fakes.h"
#include "support/TestRegistry.h"

namespace zv {
namespace {

using test::Snapshot;
using JournalTest = test::JournalFixture;

struct PresetCase {
  const char* name;
  std::wstring text;  // "{key}" stands for the test's registry key
};

// Each search starts again at the beginning, so a key that itself contained "{key}" would never
// let the loop end. The 5 is the length of that marker.
std::wstring WithKey(std::wstring text, const std::wstring& key) {
  for (size_t at; (at = text.find(L"{key}")) != std::wstring::npos;) text.replace(at, 5, key);
  return text;
}

const PresetCase kPresets[] = {
    {"IniKeys", L"[im|Work\\app.ini|View]\nTheme=Dark\nFont=Mono\n"},
    {"IniSectionRename", L"[iN|Work\\app.ini|View|Look]\n"},
    {"IniSectionDelete", L"[iD|Work\\app.ini|Window]\n"},
    {"NewIniFile", L"[im|Work\\fresh.ini|Main]\nA=1\n"},
    {"TreeCopy", L"[fC]\nWork\\src\\|Work\\copy\\\n"},
    {"TreeCopyOverExisting", L"[fc]\nWork\\src\\|Work\\src2\\\nWork\\src\\|Work\\src2\\\n"},
    {"TreeDelete", L"[fd]\nWork\\src\\|\n"},
    {"TreeMove", L"[fM]\nWork\\src\\|Work\\moved\\\n"},
    {"FileAppendAndEmpty", L"[fA]\nWork\\src\\a.txt|Work\\log.txt\n[fE]\nWork\\src\\sub\\b.txt|\n"},
    {"DeleteThenMakeAgain", L"[fd]\nWork\\log.txt|\n[fe]\nWork\\log.txt|\n"},
    {"NewFileAndFolder", L"[fe]\nWork\\empty.txt|Work\\Made\\\n"},
    {"RegistryValues", L"[rm|{key}\\Editor]\n\"Theme\"=\"Dark\"\n\"Size\"=dword:0000000c\n"},
    {"RegistryKeyDelete", L"[rD|{key}\\Cache]\n"},
    {"RegistryNewKey", L"[rm|{key}\\Fresh\\Deep]\n\"A\"=\"1\"\n"},
    {"Everything", L"[im|Work\\app.ini|View]\nTheme=Dark\n[fd]\nWork\\src\\|\n[rD|{key}\\Cache]\n"},
    {"CopyIntoNewFolders", L"[fC]\nWork\\src\\a.txt|Work\\X\\Y\\a.txt\n"},
    {"FolderReplacedByFile", L"[fd]\nWork\\src\\|\n[fe]\nWork\\src|\n"},
    {"FileReplacedByFolder", L"[fd]\nWork\\log.txt|\n[fe]\nWork\\log.txt\\|\nWork\\log.txt\\in.txt|\n"},
};

class ApplyThenUndo : public JournalTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(ApplyThenUndo, PutsBackEveryByte) {
  const Snapshot before = Take();
  Apply(WithKey(GetParam().text, Key()));
  // Without this check a preset that did nothing would pass, since the tree would equal the first
  // snapshot anyway.
  ASSERT_NE(Take(), before) << "the preset changed nothing";
  // One preset makes one entry, however many sections it has.
  ASSERT_EQ(EntryIds().size(), 1u);

  EXPECT_TRUE(Undo()) << report_;
  EXPECT_EQ(Take(), before) << report_;
}

INSTANTIATE_TEST_SUITE_P(Journal, ApplyThenUndo, ::testing::ValuesIn(kPresets),
                         [](const auto& info) { return std::string(info.param.name); });

// Deleting a missing file and creating one that already exists both change nothing, so no entry is
// left and undo has nothing to work on, which it reports as false.
TEST_F(JournalTest, PresetThatChangesNothingLeavesNoEntry) {
  Apply(L"[fd]\nWork\\missing.txt|\n[fe]\nWork\\log.txt|\n");
  EXPECT_TRUE(EntryIds().empty());
  EXPECT_FALSE(Undo());
}

// Undo decides file by file. The edited app.ini is skipped and makes the result false, while the
// copied other.txt is still removed.
TEST_F(JournalTest, FileChangedSinceIsLeftUnlessForced) {
  const Snapshot before = Take();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fC]\nWork\\src\\a.txt|Work\\other.txt\n");
  dir_.WriteText(L"Work\\app.ini", L"edited by hand\n");

  EXPECT_FALSE(Undo());
  EXPECT_EQ(dir_.ReadBytes(L"Work\\app.ini"), "edited by hand\n");
  EXPECT_FALSE(dir_.Exists(L"Work\\other.txt")) << "the other change is still undone";
  EXPECT_NE(report_.find(L"app.ini was changed since"), std::wstring::npos) << report_;

  // The partial undo may have added an entry of its own, so the preset's entry is named by id: ids
  // are listed in ascending order and it is the first. Force then overwrites the edit made by
  // hand.
  EXPECT_TRUE(Undo(std::to_wstring(EntryIds().front()), true)) << report_;
  EXPECT_EQ(Take(), before);
}

TEST_F(JournalTest, UndoOfUndoRestoresThePresetsResult) {
  const Snapshot before = Take();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fd]\nWork\\src\\|\n[rD|" + Key() + L"\\Cache]\n");
  const Snapshot applied = Take();

  ASSERT_TRUE(Undo()) << report_;
  ASSERT_EQ(Take(), before);
  // The undo recorded its own changes as a second entry, which is what makes it possible to undo
  // it.
  ASSERT_EQ(EntryIds().size(), 2u);

  // With no id given, this takes the entry the first undo wrote, and so brings the preset's result
  // back.
  EXPECT_TRUE(Undo()) << report_;
  EXPECT_EQ(Take(), applied);
}

TEST_F(JournalTest, ListingNamesEachEntryAndItsChanges) {
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[rm|" + Key() + L"\\Editor]\n\"Theme\"=\"Dark\"\n[fd]\nWork\\log.txt|\n",
        L"dark.zv");
  const std::wstring listing = JournalListing(app_);
  EXPECT_NE(listing.find(L"1  "), std::wstring::npos) << listing;
  EXPECT_NE(listing.find(L"Cat\\dark.zv\n"), std::wstring::npos) << listing;
  EXPECT_NE(listing.find(L"changed file: " + dir_.Path(L"Work\\app.ini") + L"\n"), std::wstring::npos) << listing;
  EXPECT_NE(listing.find(L"deleted file: " + dir_.Path(L"Work\\log.txt") + L"\n"), std::wstring::npos) << listing;
  // The preset writes HKCU, but the listing spells the root out in full.
  EXPECT_NE(listing.find(L"registry value: HKEY_CURRENT_USER\\" + registry_.keyPath() + L"\\Editor Theme\n"),
            std::wstring::npos)
      << listing;
}

// Programs closed, ended and started and documents handed to the shell are
// in the entry, each told as what cannot be undone; a program that did not
// start is not there.
TEST_F(JournalTest, ProgramsAreNotedAsWhatCannotBeUndone) {
  test::FakeProcessService processes(clock_);
  test::FakeShellService shell;
  const std::wstring closing = dir_.Path(L"closing"), ending = dir_.Path(L"ending"), broken = dir_.Path(L"broken");
  processes.running[closing] = {1, 0};
  processes.running[ending] = {2};
  processes.failingPrograms.insert(broken);
  // The journal is started again with the fake services, so that starting, closing and shell calls
  // pass through it and get recorded.
  StartJournal(journal_->Store(), &processes, &shell);
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[peq|" + closing + L"]\n[pet|" + ending + L"]\n[pee|" + closing +
        L"|--again]\n[pee|" + broken + L"]\n[pso|" + dir_.Path(L"Work\\log.txt") + L"]\n");
  ASSERT_EQ(processes.running[closing].endsAt, std::optional<uint64_t>()) << "started again";
  // False here does not mean that nothing was done: the file change is still put back, and the
  // report names the rest.
  EXPECT_FALSE(Undo()) << "what cannot be undone is left\n" << report_;
  EXPECT_NE(report_.find(L"restored " + dir_.Path(L"Work\\app.ini")), std::wstring::npos) << report_;
  for (const std::wstring& line : {closing + L" was closed.", ending + L" was ended.", closing + L" was started.",
                                   dir_.Path(L"Work\\log.txt") + L" was handed to the shell (open)."})
    EXPECT_NE(report_.find(L"cannot be undone: " + line), std::wstring::npos) << line << L"\n" << report_;
  EXPECT_EQ(report_.find(broken), std::wstring::npos) << report_;
}

// A line that would delete, empty, move or write in the journal folder, or
// a folder it lies in, is left out and fails; the journal stays whole.
TEST_F(JournalTest, LinesThatReachTheJournalAreLeftOut) {
  // The journal now lies inside Work, so a line aimed at Work reaches it from above, and Take
  // covers the journal's files as well.
  Config().JournalDirectory = dir_.Path(L"Work\\J\\");
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n");
  ASSERT_EQ(EntryIds().size(), 1u);
  const std::wstring manifest = L"Work\\J\\1\\manifest.txt";
  // Covers deleting, emptying and moving with the journal as source, then copying and appending
  // with its manifest as target, through a parent folder, the journal folder or a single file.
  for (const std::wstring& preset : std::vector<std::wstring>{
           L"[fd]\nWork\\|\n", L"[fd]\nWork\\J\\|\n", L"[fd]\n" + manifest + L"|\n", L"[fE]\nWork\\|\n",
        L"[fM]\nWork\\|Elsewhere\\\n", L"[fM]\n" + manifest + L"|Elsewhere\\m.txt\n",
        L"[fc]\nWork\\log.txt|" + manifest + L"\n", L"[fA]\nWork\\log.txt|" + manifest + L"\n"}) {
    // Since the snapshot includes the journal, equality afterwards shows that the refused line
    // changed no work file, damaged no entry and added no new one.
    const Snapshot before = Take();
    log_.lines.clear();
    Apply(preset);
    EXPECT_EQ(Take(), before) << preset;
    EXPECT_TRUE(std::any_of(log_.lines.begin(), log_.lines.end(),
                            [](const std::wstring& line) { return line.find(L"Action failed on") != std::wstring::npos; }))
        << preset;
  }
  // The entry made before the refused lines must still be usable.
  EXPECT_TRUE(Undo(L"1")) << report_;
}

// Paths in the journal's own lines use the host's separator only, however
// the settings and presets spell them.
TEST_F(JournalTest, JournalLinesUseTheHostSeparator) {
  // log.txt is a file, so no folder can be made below it and the journal has to complain. The
  // backslashes are appended as they are, to see how the messages spell them.
  Config().JournalDirectory = dir_.path() + L"Work\\log.txt\\J\\";
  log_.lines.clear();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n");
  EXPECT_FALSE(Undo());
  std::vector<std::wstring> lines = log_.lines;
  lines.push_back(report_);
  const wchar_t other = kSep == L'/' ? L'\\' : L'/';
  size_t journalLines = 0;
  for (const std::wstring& line : lines) {
    // Other log lines may repeat a path as the preset wrote it, so they are passed over.
    if (line.find(L"Journal") == std::wstring::npos && line.find(L"Undo") == std::wstring::npos) continue;
    ++journalLines;
    EXPECT_EQ(line.find(other), std::wstring::npos) << line;
  }
  // Guards against the filter skipping everything, which would let the loop pass without a check.
  EXPECT_GE(journalLines, 2u);
}

TEST_F(JournalTest, PresetFileOnItsOwnUsesTheProgramsJournal) {
  // EntryIds looks in the folder the setting names at that moment, so the one entry found below
  // proves that the preset was recorded here.
  Config().JournalDirectory = dir_.Path(L"Elsewhere\\");
  dir_.WriteText(L"alone.zv", L"[im|Work\\app.ini|View]\nTheme=Dark\n");
  ApplyPresetFile(app_, JournaledServices(app_), L"alone.zv");
  EXPECT_EQ(EntryIds().size(), 1u);
  EXPECT_FALSE(dir_.Exists(L"Journal")) << "not the default folder";
}

TEST_F(JournalTest, KeepsOnlyTheNewestEntries) {
  Config().JournalKeep = 2;
  // Each round sets another theme, so each one really changes the file and earns an entry. The ids
  // run 1, 2, 3, and with two kept the first goes; the others keep their numbers.
  for (const wchar_t* theme : {L"A", L"B", L"C"}) Apply(L"[im|Work\\app.ini|View]\nTheme=" + std::wstring(theme) + L"\n");
  EXPECT_EQ(EntryIds(), (std::vector<uint64_t>{2, 3}));
  EXPECT_FALSE(dir_.Exists(L"Journal\\1"));
}

TEST_F(JournalTest, LastEntryOfPresetIsGoneOnceUndone) {
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n", L"dark.zv");
  const std::wstring preset = dir_.Path(L"Presets\\dark.zv");
  EXPECT_EQ(LastEntryOfPreset(app_, preset), 1u);
  EXPECT_EQ(LastEntryOfPreset(app_, dir_.Path(L"Presets\\other.zv")), 0u);
  Undo();
  // Zero means no entry. The undo may leave an entry of its own, but that must not count as the
  // preset being applied.
  EXPECT_EQ(LastEntryOfPreset(app_, preset), 0u);
}

// Stands for the process being killed: the change after `allowed` file
// steps outside the journal never happens, and nothing after it runs.
class KillingFileSystem : public test::StepWatch {
 public:
  KillingFileSystem(FileSystem& inner, std::wstring journal, int allowed)
      : StepWatch(inner), journal_(std::move(journal)), allowed_(allowed) {}

 private:
  void BeforeStep(const std::wstring& path) override {
    // Steps in the journal folder are free, so the count depends only on the work done outside it.
    // The test is a plain prefix match, so the journal path must be spelled as the steps spell it.
    if (path.starts_with(journal_)) return;
    // The count is compared before it is lowered: with 2 allowed, the calls see 2, 1 and 0, and
    // the third throws before its step is done. It throws just once, as the count is negative from
    // then on.
    if (allowed_-- == 0) throw std::runtime_error("killed");
  }
  std::wstring journal_;
  int allowed_;
};

TEST_F(JournalTest, ApplicationKilledHalfWayLeavesAnEntryThatUndoesIt) {
  const Snapshot before = Take();
  // The two steps cover the change to app.ini and the removal of a.txt. The asserts below pin this
  // down: a.txt is gone while b.txt is still in place.
  KillingFileSystem killing(SystemFileSystem(), Config().JournalDirectory, 2);
  StartJournal(killing);
  EXPECT_THROW(Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fd]\nWork\\src\\|\n"), std::runtime_error);
  ASSERT_EQ(dir_.ReadBytes(L"Work\\src\\sub\\b.txt"), "beta\n");
  ASSERT_FALSE(dir_.Exists(L"Work\\src\\a.txt"));

  // Goes back to the real file system with a fresh journal, as the next start of the program
  // would, so the undo has only what is on disk to rely on.
  StartJournal(SystemFileSystem());
  const auto entry = ReadEntry(SystemFileSystem(), Config().JournalDirectory, 1);
  ASSERT_TRUE(entry);
  // The entry can be read although it was never finished, and undo must accept it in that state.
  EXPECT_FALSE(entry->Complete());
  Undo();
  EXPECT_EQ(Take(), before) << report_;
}

TEST_F(JournalTest, DeletedFilesAreMovedIntoTheJournal) {
  // Taken before the delete, while the path still exists; the dereference needs a value.
  const FileIdentity file = *SystemFileSystem().IdentityOf(dir_.Path(L"Work\\src\\a.txt"));
  Apply(L"[fd]\nWork\\src\\|\n");
  const auto entry = ReadEntry(SystemFileSystem(), Config().JournalDirectory, 1);
  ASSERT_TRUE(entry);
  std::wstring copy;
  // In a kFile record, field 0 is the original path and field 1 the place of the journal's copy.
  // The copy's name is not assumed but looked up by the original path.
  for (const JournalRecord& record : entry->records)
    if (record.kind == JournalKind::kFile && record.Field(0).ends_with(L"a.txt")) copy = record.Field(1);
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(SystemFileSystem().IdentityOf(copy), file) << "the same file, not a copy";
}

// A rewritten file is put back by a write, a deleted one by moving the
// journal's copy back: in a dry run neither reaches the disk, and the
// entry stays whole for the real undo after it.
TEST_F(JournalTest, UndoWithDryRunChangesNothing) {
  const struct {
    std::wstring preset;
    std::wstring file;
  } cases[] = {
      {L"[im|Work\\app.ini|View]\nTheme=Dark\n", L"app.ini"},
      {L"[fd]\nWork\\log.txt|\n", L"log.txt"},
  };
  for (const auto& c : cases) {
    Apply(c.preset);
    const Snapshot applied = Take();
    const std::vector<uint64_t> entries = EntryIds();
    {
      // The block ends the dry run before the real undo starts. The last argument makes it a dry
      // run, and the undo gets the tracking services in place of the program's own.
      ChangeTracking dry(app_, JournaledServices(app_), true);
      UndoJournalEntry(app_, dry.Services(), L"", false, [](const std::wstring&) {});
      const RunChanges changes = dry.Changes();
      // The dry run must still list the file as a change; otherwise an undo that did nothing at
      // all would pass the checks below.
      EXPECT_TRUE(std::any_of(changes.files.begin(), changes.files.end(),
                              [&](const FileChange& change) { return change.path.ends_with(c.file); }))
          << "the dry undo shows " << c.file;
    }
    EXPECT_EQ(Take(), applied) << c.file;
    EXPECT_EQ(EntryIds(), entries) << "a dry undo writes no entry";
    // Succeeds only if the dry run has not marked the entry as undone or used up the journal's
    // copy. It also puts the tree back for the next case.
    ASSERT_TRUE(Undo()) << report_;
    EXPECT_NE(Take(), applied) << "the real undo still puts " << c.file << " back";
  }
}

}  // namespace
}  // namespace zv
