// Presets applied with a journal, then undone: what was there comes back
// byte for byte, files changed since are left, an undo can be undone, and
// an application cut off half-way still leaves an entry that undoes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/ApplicationDriver.h"
#include "engine/ChangeTracking.h"
#include "engine/JournalCommands.h"
#include "engine/StartUp.h"
#include "journal/JournalFolder.h"
#include "platform/FileSystemWrapper.h"
#include "support/AppFixture.h"
#include "support/Fakes.h"
#include "support/TestRegistry.h"

namespace zv {
namespace {

using Snapshot = std::map<std::wstring, std::string>;

class JournalTest : public test::AppFixture {
 protected:
  JournalTest() : registry_(test::RegistryKind::kFile) {
    app_.Services.registry = &registry_.service();
    Config().JournalDirectory = dir_.Path(L"Journal\\");
    Config().JournalKeep = 50;
    StartJournal(app_.Host.files());
    dir_.WriteText(L"Work\\app.ini", L"; settings\r\n[View]\r\nTheme=Light\r\nZoom=100\r\n\r\n[Window]\r\nLeft=10\r\n");
    dir_.WriteText(L"Work\\src\\a.txt", L"alpha\n");
    dir_.WriteText(L"Work\\src\\sub\\b.txt", L"beta\n");
    dir_.WriteBytes(L"Work\\src\\sub\\c.bin", std::string("\0\1\2\xff", 4));
    dir_.WriteText(L"Work\\log.txt", L"first line\n");
    registry_.Put(L"Editor", L"Theme", StringValue(L"Light"));
    registry_.Put(L"Editor", L"Zoom", DwordValue(100));
    registry_.Put(L"Cache", L"Version", DwordValue(2));
    registry_.Put(L"Cache\\Thumbs", L"Count", DwordValue(5));
    registry_.service().Flush();
  }

  TMainConfiguration& Config() { return app_.MainSettings->Configuration; }

  // A fresh journal in front of `files`, as a new run of the program has.
  void StartJournal(FileSystem& files, ProcessService* processes = nullptr, ShellService* shell = nullptr) {
    app_.Host.fileSystem = &files;
    app_.Services.registry = &registry_.service();
    journal_.emplace(files, app_.Services.registry, processes, shell);
    InstallJournal(app_, *journal_);
  }

  std::wstring Key() const { return L"HKCU\\" + registry_.keyPath(); }

  void Apply(const std::wstring& text, const std::wstring& name = L"p.zv") {
    ApplyPreset(app_, MakePreset(L"Presets\\" + name, text));
  }

  bool Undo(const std::wstring& id = L"", bool force = false) {
    report_.clear();
    return UndoJournalEntry(app_, id, force, [this](const std::wstring& line) { report_ += line + L"\n"; });
  }

  // Every file and folder below Work, and the registry file.
  Snapshot Take() {
    Snapshot snapshot;
    Walk(dir_.Path(L"Work\\"), L"Work/", snapshot);
    std::string bytes;
    SystemFileSystem().ReadWholeFile(registry_.filePath(), bytes);
    snapshot[L"registry"] = bytes;
    return snapshot;
  }

  void Walk(const std::wstring& folder, const std::wstring& name, Snapshot& snapshot) {
    snapshot[name] = "<folder>";
    for (const FolderEntry& entry : ListFolder(SystemFileSystem(), folder)) {
      if (entry.isFolder) {
        Walk(folder + entry.name + kSep, name + entry.name + L"/", snapshot);
      } else {
        SystemFileSystem().ReadWholeFile(folder + entry.name, snapshot[name + entry.name]);
      }
    }
  }

  std::vector<uint64_t> EntryIds() { return ListEntryIds(SystemFileSystem(), Config().JournalDirectory); }

  test::TestRegistry registry_;
  std::optional<Journal> journal_;
  std::wstring report_;
};

struct PresetCase {
  const char* name;
  std::wstring text;  // "{key}" stands for the test's registry key
};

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
};

class ApplyThenUndo : public JournalTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(ApplyThenUndo, PutsBackEveryByte) {
  const Snapshot before = Take();
  Apply(WithKey(GetParam().text, Key()));
  ASSERT_NE(Take(), before) << "the preset changed nothing";
  ASSERT_EQ(EntryIds().size(), 1u);

  EXPECT_TRUE(Undo()) << report_;
  EXPECT_EQ(Take(), before) << report_;
}

INSTANTIATE_TEST_SUITE_P(Journal, ApplyThenUndo, ::testing::ValuesIn(kPresets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalTest, PresetThatChangesNothingLeavesNoEntry) {
  Apply(L"[fd]\nWork\\missing.txt|\n[fe]\nWork\\log.txt|\n");
  EXPECT_TRUE(EntryIds().empty());
  EXPECT_FALSE(Undo());
}

TEST_F(JournalTest, FileChangedSinceIsLeftUnlessForced) {
  const Snapshot before = Take();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fC]\nWork\\src\\a.txt|Work\\other.txt\n");
  dir_.WriteText(L"Work\\app.ini", L"edited by hand\n");

  EXPECT_FALSE(Undo());
  EXPECT_EQ(dir_.ReadBytes(L"Work\\app.ini"), "edited by hand\n");
  EXPECT_FALSE(dir_.Exists(L"Work\\other.txt")) << "the other change is still undone";
  EXPECT_NE(report_.find(L"app.ini was changed since"), std::wstring::npos) << report_;

  EXPECT_TRUE(Undo(std::to_wstring(EntryIds().front()), true)) << report_;
  EXPECT_EQ(Take(), before);
}

TEST_F(JournalTest, UndoOfUndoRestoresThePresetsResult) {
  const Snapshot before = Take();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fd]\nWork\\src\\|\n[rD|" + Key() + L"\\Cache]\n");
  const Snapshot applied = Take();

  ASSERT_TRUE(Undo()) << report_;
  ASSERT_EQ(Take(), before);
  ASSERT_EQ(EntryIds().size(), 2u);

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
  StartJournal(journal_->Store(), &processes, &shell);
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[peq|" + closing + L"]\n[pet|" + ending + L"]\n[pee|" + closing +
        L"|--again]\n[pee|" + broken + L"]\n[pso|" + dir_.Path(L"Work\\log.txt") + L"]\n");
  ASSERT_EQ(processes.running[closing].endsAt, std::optional<uint64_t>()) << "started again";
  EXPECT_FALSE(Undo()) << "what cannot be undone is left\n" << report_;
  EXPECT_NE(report_.find(L"restored " + dir_.Path(L"Work\\app.ini")), std::wstring::npos) << report_;
  for (const std::wstring& line : {closing + L" was closed.", ending + L" was ended.", closing + L" was started.",
                                   dir_.Path(L"Work\\log.txt") + L" was handed to the shell (open)."})
    EXPECT_NE(report_.find(L"cannot be undone: " + line), std::wstring::npos) << line << L"\n" << report_;
  EXPECT_EQ(report_.find(broken), std::wstring::npos) << report_;
}

TEST_F(JournalTest, PresetFileOnItsOwnUsesTheProgramsJournal) {
  Config().JournalDirectory = dir_.Path(L"Elsewhere\\");
  dir_.WriteText(L"alone.zv", L"[im|Work\\app.ini|View]\nTheme=Dark\n");
  ApplyPresetFile(app_, L"alone.zv");
  EXPECT_EQ(EntryIds().size(), 1u);
  EXPECT_FALSE(dir_.Exists(L"Journal")) << "not the default folder";
}

TEST_F(JournalTest, KeepsOnlyTheNewestEntries) {
  Config().JournalKeep = 2;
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
  EXPECT_EQ(LastEntryOfPreset(app_, preset), 0u);
}

// Stands for the process being killed: the change after `allowed` file
// steps outside the journal never happens, and nothing after it runs.
class KillingFileSystem : public FileSystemWrapper {
 public:
  KillingFileSystem(FileSystem& inner, std::wstring journal, int allowed)
      : FileSystemWrapper(inner), journal_(std::move(journal)), allowed_(allowed) {}
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    Step(path);
    return inner_.WriteFileAtomic(path, bytes);
  }
  bool DeleteSingleFile(const std::wstring& path) override {
    Step(path);
    return inner_.DeleteSingleFile(path);
  }
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    Step(source);
    return inner_.MoveSingleFile(source, target);
  }

 private:
  void Step(const std::wstring& path) {
    if (path.starts_with(journal_)) return;
    if (allowed_-- == 0) throw std::runtime_error("killed");
  }
  std::wstring journal_;
  int allowed_;
};

TEST_F(JournalTest, ApplicationKilledHalfWayLeavesAnEntryThatUndoesIt) {
  const Snapshot before = Take();
  KillingFileSystem killing(SystemFileSystem(), Config().JournalDirectory, 2);
  StartJournal(killing);
  EXPECT_THROW(Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fd]\nWork\\src\\|\n"), std::runtime_error);
  ASSERT_EQ(dir_.ReadBytes(L"Work\\src\\sub\\b.txt"), "beta\n");
  ASSERT_FALSE(dir_.Exists(L"Work\\src\\a.txt"));

  StartJournal(SystemFileSystem());
  const auto entry = ReadEntry(SystemFileSystem(), Config().JournalDirectory, 1);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->Complete());
  Undo();
  EXPECT_EQ(Take(), before) << report_;
}

TEST_F(JournalTest, DeletedFilesAreMovedIntoTheJournal) {
  const FileIdentity file = *SystemFileSystem().IdentityOf(dir_.Path(L"Work\\src\\a.txt"));
  Apply(L"[fd]\nWork\\src\\|\n");
  const auto entry = ReadEntry(SystemFileSystem(), Config().JournalDirectory, 1);
  ASSERT_TRUE(entry);
  std::wstring copy;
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
      ChangeTracking dry(app_, true);
      Undo();
      const RunChanges changes = dry.Changes();
      EXPECT_TRUE(std::any_of(changes.files.begin(), changes.files.end(),
                              [&](const FileChange& change) { return change.path.ends_with(c.file); }))
          << "the dry undo shows " << c.file;
    }
    EXPECT_EQ(Take(), applied) << c.file;
    EXPECT_EQ(EntryIds(), entries) << "a dry undo writes no entry";
    ASSERT_TRUE(Undo()) << report_;
    EXPECT_NE(Take(), applied) << "the real undo still puts " << c.file << " back";
  }
}

}  // namespace
}  // namespace zv
