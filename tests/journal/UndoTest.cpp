// Undo acts only on entries it can trust and on copies that are the ones
// saved, takes the lock the INI commands take, and puts back what one
// preset replaced, deleted and made again, through any name.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "runner/RunOptions.h"
#include "journal/JournalFixture.h"
#include "wrappers/FileSystemWrapper.h"
#include "platform/HostFiles.h"
#include "platform/PathKeys.h"
#include "support/FaultyFileSystem.h"
#include "support/StepWatch.h"

namespace zv {
namespace {

using test::Snapshot;

// Adds to the journal fixture what a test needs to read an entry back, alter it and find the copy
// it names. These helpers work through SystemFileSystem(), so a faulty or watching file system
// given to StartJournal does not get in their way.
class UndoTest : public test::JournalFixture {
 protected:
  std::wstring ManifestPath(uint64_t id) { return EntryFolder(Config().JournalDirectory, id) + kManifestName; }

  // Rewrites the entry's manifest as a forger who knows its format would:
  // the records changed by `edit`, sealed again unless `seal` is false.
  void Forge(uint64_t id, const std::function<void(std::vector<JournalRecord>&)>& edit, bool seal = true) {
    // A failed ASSERT here returns from Forge alone; the calling test carries on with the manifest
    // as it was.
    auto entry = ReadEntry(SystemFileSystem(), Config().JournalDirectory, id);
    ASSERT_TRUE(entry);
    edit(entry->records);
    std::string lines;
    for (const JournalRecord& record : entry->records) lines += FormatJournalLine(record);
    // Sealed lines carry a checksum that fits the changed records, so undo has to refuse them for
    // what they say. Without the seal the lines are written bare.
    ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(ManifestPath(id), seal ? ManifestSeal().Sealed(lines) : lines));
  }

  // The pointer goes to the first match inside `records` and lasts only until that vector changes;
  // null means no record of that kind.
  JournalRecord* FindRecord(std::vector<JournalRecord>& records, JournalKind kind) {
    for (JournalRecord& record : records)
      if (record.kind == kind) return &record;
    return nullptr;
  }

  // Field 0 of a kFile record names the changed file and field 1 its saved copy. An unreadable
  // entry or a missing record gives an empty path.
  std::wstring SavedCopy(uint64_t id, JournalKind kind = JournalKind::kFile) {
    auto entry = ReadEntry(SystemFileSystem(), Config().JournalDirectory, id);
    const JournalRecord* record = entry ? FindRecord(entry->records, kind) : nullptr;
    return record ? record->Field(1) : std::wstring();
  }

  bool Has(const std::wstring& text) const { return report_.find(text) != std::wstring::npos; }
};

// Each entry below would have undo delete, move or overwrite Work\victim.txt,
// which the preset never touched.
struct Tampering {
  // Becomes part of the test's name, so it must be unique and hold no blanks or punctuation.
  const char* name;
  bool seal;
  // `entry` is the entry's folder with its closing separator, so a file name can be appended
  // directly.
  std::function<void(std::vector<JournalRecord>&, const std::wstring& victim, const std::wstring& entry)> edit;
  // Part of the report that must give the reason for the refusal.
  const wchar_t* why;
};

// Apart from the first row the manifests are sealed again, which shows that a matching checksum
// alone does not get a record accepted.
const Tampering kTamperings[] = {
    {"PathChangedUnsealed", false,
     [](auto& records, const std::wstring& victim, const std::wstring&) {
       // Both kinds name the file in field 0; changing them together keeps the records in
       // agreement with each other.
       for (auto& r : records)
         if (r.kind == JournalKind::kFile || r.kind == JournalKind::kAfter) r.fields[0] = victim;
     },
     L"has no checksum"},
    {"NewFileAdded", true,
     [](auto& records, const std::wstring& victim, const std::wstring&) {
       // Needs at least three records before it. No kAfter record is added for the victim, so the
       // entry claims a new file without saying what state it was left in.
       records.insert(records.begin() + 3, {JournalKind::kNewFile, {victim}});
     },
     L"does not note the state"},
    {"CopyOutsideItsEntry", true,
     [](auto& records, const std::wstring& victim, const std::wstring&) {
       for (auto& r : records)
         if (r.kind == JournalKind::kFile) r.fields[1] = victim;
     },
     L"not of the form"},
    {"CopyClimbingOutOfItsEntry", true,
     [](auto& records, const std::wstring&, const std::wstring& entry) {
       // From Journal/1/ the two steps up reach the test folder, then Work/victim.txt. The path
       // still begins with the entry's own folder, so comparing the beginning alone would let it
       // pass.
       for (auto& r : records)
         if (r.kind == JournalKind::kFile) r.fields[1] = entry + L"../../Work/victim.txt";
     },
     L"not of the form"},
    {"CopyIsTheManifest", true,
     [](auto& records, const std::wstring&, const std::wstring& entry) {
       // This path does lie in the entry's folder and the file exists, but it is not a saved copy.
       for (auto& r : records)
         if (r.kind == JournalKind::kFile) r.fields[1] = entry + L"manifest.txt";
     },
     L"not of the form"},
    {"NulCutsThePath", true,
     [](auto& records, const std::wstring& victim, const std::wstring&) {
       // The null has to be added as a counted string, since a literal would end at it. A system
       // call that takes a C string would see only the victim's path, while the full string
       // differs from it.
       for (auto& r : records)
         if (r.kind == JournalKind::kFile || r.kind == JournalKind::kAfter)
           r.fields[0] = victim + std::wstring(1, L'\0') + L"x";
     },
     L"not of the form"},
    {"FieldMissing", true,
     [](auto& records, const std::wstring&, const std::wstring&) {
       for (auto& r : records)
         if (r.kind == JournalKind::kFile) r.fields.pop_back();
     },
     L"not of the form"},
};

class UndoRefuses : public UndoTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(UndoRefuses, AnEntryItCannotTrust) {
  dir_.WriteText(L"Work\\victim.txt", L"not the preset's\n");
  Apply(L"[fd]\nWork\\log.txt|\n");
  const std::wstring victim = HostSeparators(dir_.Path(L"Work\\victim.txt"));
  Forge(1, [&](auto& records) { GetParam().edit(records, victim, EntryFolder(Config().JournalDirectory, 1)); },
        GetParam().seal);
  // Taken after the forging, so a difference can only come from undo.
  const Snapshot tampered = Take();
  // Force must not get past the refusal. The first round changes nothing, so the second starts
  // from the same state.
  for (const bool force : {false, true}) {
    EXPECT_FALSE(Undo(L"1", force)) << report_;
    EXPECT_EQ(Take(), tampered) << report_;
    EXPECT_TRUE(Has(GetParam().why)) << report_;
    EXPECT_TRUE(Has(L"nothing of it is undone")) << report_;
  }
}

// Names each case after its row, as in Journal/UndoRefuses.AnEntryItCannotTrust/FieldMissing.
INSTANTIATE_TEST_SUITE_P(Journal, UndoRefuses, ::testing::ValuesIn(kTamperings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, AManifestChangedByHandIsRefusedAndListedSo) {
  Apply(L"[fd]\nWork\\log.txt|\n");
  std::string bytes = dir_.ReadBytes(L"Journal\\1\\manifest.txt");
  const size_t name = bytes.find("log.txt");
  ASSERT_NE(name, std::string::npos);
  // Both names have seven letters, so the manifest keeps its length and layout, and the old
  // checksum stays in place over changed text.
  bytes.replace(name, 7, "app.ini");
  dir_.WriteBytes(L"Journal\\1\\manifest.txt", bytes);
  const Snapshot tampered = Take();

  EXPECT_FALSE(Undo(L"1", true));
  EXPECT_TRUE(Has(L"entry 1 does not match its checksum")) << report_;
  EXPECT_EQ(Take(), tampered);
  EXPECT_NE(JournalListing(app_).find(L"(damaged: undo refuses it)"), std::wstring::npos) << JournalListing(app_);
}

// A saved copy that is not the one the journal saved is never written
// over the file, forced or not; the other changes are still undone.
TEST_F(UndoTest, ACopyThatDoesNotMatchIsLeft) {
  const struct {
    const char* name;
    std::string bytes;
  } copies[] = {{"emptied", ""}, {"rewritten", "; settings\r\n[View]\r\nTheme=Evil\r\n"}};
  for (const auto& c : copies) {
    // Put back at the end of the round, so that both rounds start from the same INI file.
    const std::string before = dir_.ReadBytes(L"Work\\app.ini");
    Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fe]\nWork\\made.txt|\n");
    // Each round makes an entry of its own, so the id is looked up and not taken to be 1.
    const uint64_t id = EntryIds().back();
    const std::string applied = dir_.ReadBytes(L"Work\\app.ini");
    ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(SavedCopy(id), c.bytes));

    // One change that cannot be put back makes the whole undo report failure, although
    // Work\made.txt is still removed.
    EXPECT_FALSE(Undo(std::to_wstring(id), true)) << c.name;
    EXPECT_EQ(dir_.ReadBytes(L"Work\\app.ini"), applied) << c.name;
    EXPECT_TRUE(Has(L"is not the one the journal saved")) << c.name << "\n" << report_;
    EXPECT_FALSE(dir_.Exists(L"Work\\made.txt")) << c.name;
    dir_.WriteBytes(L"Work\\app.ini", before);
  }
}

// The journal's volume takes no copy: the change is made, the entry says
// what it lost, its undo says so and fails, and /strict fails the run.
class FullJournalVolume : public FileSystemWrapper {
 public:
  FullJournalVolume(FileSystem& inner, std::wstring journal) : FileSystemWrapper(inner), journal_(PathKeyOf(journal)) {}
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override {
    return InJournal(target) ? CopyResult::kFailed : inner_.CopySingleFile(source, target, failIfExists);
  }
  // Only the target is looked at: moving a file out of the journal still works.
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    return !InJournal(target) && inner_.MoveSingleFile(source, target);
  }
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    return !InJournal(path) && inner_.WriteFileAtomic(path, bytes);
  }

 private:
  // The added slash keeps a neighbour out: with the key "x/journal", "x/journal/1/a" matches and
  // "x/journal2/a" does not.
  bool InJournal(const std::wstring& path) const { return PathKeyOf(path).starts_with(journal_ + L"/"); }
  std::wstring journal_;
};

TEST_F(UndoTest, AnEntryThatLostACopyIsIncomplete) {
  FullJournalVolume full(SystemFileSystem(), Config().JournalDirectory);
  StartJournal(full);
  TRunOptions options;
  options.strict = true;
  // Three kinds of loss in one entry: a changed INI file, a deleted file and a deleted registry
  // key.
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fd]\nWork\\log.txt|\n[rD|" + Key() + L"\\Cache]\n");
  const Snapshot applied = Take();
  EXPECT_EQ(FinishRun(app_, options), 1) << "the journal failed";
  EXPECT_NE(JournalListing(app_).find(L"(incomplete: not every change was saved)"), std::wstring::npos)
      << JournalListing(app_);

  // Undo runs on the working file system again, so its failure comes from what the entry lacks and
  // not from the full volume.
  StartJournal(SystemFileSystem());
  EXPECT_FALSE(Undo());
  for (const std::wstring& lost : {HostSeparators(dir_.Path(L"Work\\app.ini")),
                                   HostSeparators(dir_.Path(L"Work\\log.txt")),
                                   L"HKEY_CURRENT_USER\\" + registry_.keyPath() + L"\\Cache"})
    EXPECT_TRUE(Has(L"the journal could not save " + lost + L"; it cannot be put back.")) << report_;
  EXPECT_EQ(Take(), applied);
}

// The counterpart of the test above: the same option gives 0 when the journal saved everything, so
// the 1 there is due to the lost copies.
TEST_F(UndoTest, AJournalThatWorkedLeavesStrictAlone) {
  TRunOptions options;
  options.strict = true;
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n");
  EXPECT_EQ(FinishRun(app_, options), 0);
}

// Undo copies the saved file back: the entry keeps it and can be undone
// again once the file is gone again.
TEST_F(UndoTest, UndoKeepsTheSavedCopy) {
  Apply(L"[fd]\nWork\\log.txt|\n");
  const std::wstring copy = SavedCopy(1);
  ASSERT_TRUE(Undo(L"1")) << report_;
  EXPECT_TRUE(SystemFileSystem().FileExists(copy));
  ASSERT_TRUE(SystemFileSystem().DeleteSingleFile(dir_.Path(L"Work\\log.txt")));
  // This succeeds only if the first undo left the copy in the entry instead of moving it back.
  EXPECT_TRUE(Undo(L"1", true)) << report_;
  EXPECT_EQ(dir_.ReadBytes(L"Work\\log.txt"), "first line\n");
}

// Undo looks at each file and changes it while it holds the file's lock,
// under the same hold.
class LockWatch : public test::StepWatch {
 public:
  LockWatch(FileSystem& inner, std::wstring work) : StepWatch(inner), work_(PathKeyOf(work)) {}

  // Takes no real lock but notes the file in held_ for as long as the returned object lives. That
  // object refers to the map, so it must go before the watch does.
  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override {
    class Held : public FileLock {
     public:
      Held(std::map<std::wstring, bool>& held, std::wstring key) : held_(held), key_(std::move(key)) {
        // Locked but not yet read; a read from before the lock does not count.
        held_[key_] = false;
      }
      ~Held() override { held_.erase(key_); }

     private:
      std::map<std::wstring, bool>& held_;
      std::wstring key_;
    };
    return std::make_unique<Held>(held_, PathKeyOf(path));
  }
  // Only a read of a file that is locked at that moment counts as a look; other reads pass through
  // unnoted.
  ReadResult ReadWholeFile(const std::wstring& path, std::string& bytes) override {
    if (const auto found = held_.find(PathKeyOf(path)); found != held_.end()) found->second = true;
    return inner_.ReadWholeFile(path, bytes);
  }

  // Off while the preset is applied, so that only the steps of undo are judged.
  bool watching = false;
  std::vector<std::wstring> unlocked;  // changed without a look under the lock held

 private:
  void BeforeStep(const std::wstring& path) override {
    const std::wstring key = PathKeyOf(path);
    const auto found = held_.find(key);
    // Files outside Work, such as the journal's own, are not judged. For Work\made.txt, lock,
    // read, change passes; lock, change is listed because the flag is still false, and so is a
    // change after the lock is released.
    if (watching && key.starts_with(work_ + L"/") && (found == held_.end() || !found->second)) unlocked.push_back(path);
  }
  std::wstring work_;
  std::map<std::wstring, bool> held_;  // locked files, and whether each was read since
};

TEST_F(UndoTest, UndoHoldsTheLockOfEachFile) {
  LockWatch watch(SystemFileSystem(), dir_.Path(L"Work"));
  StartJournal(watch);
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[fe]\nWork\\made.txt|\n");
  watch.watching = true;
  EXPECT_TRUE(Undo()) << report_;
  // Comparing with an empty list makes a failure print the paths concerned.
  EXPECT_EQ(watch.unlocked, std::vector<std::wstring>());
}

TEST_F(UndoTest, UndoLeavesAFileAnotherRunHolds) {
  test::FaultyFileSystem faulty(SystemFileSystem());
  StartJournal(faulty);
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n");
  const Snapshot applied = Take();
  // Set only after Apply, because the INI command takes the same lock and would fail too.
  faulty.failLocks = true;
  EXPECT_FALSE(Undo());
  EXPECT_TRUE(Has(L"app.ini is being changed by another run; it is left as it is.")) << report_;
  EXPECT_EQ(Take(), applied);
}

#ifndef _WIN32
namespace fs = std::filesystem;

TEST_F(UndoTest, AFileDeletedAndMadeAgainGetsItsPermissionsBack) {
  const fs::path secret = NativePath(dir_.Path(L"Work\\secret.txt"));
  dir_.WriteText(L"Work\\secret.txt", L"password\n");
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  // The file that undo finds is not the one that was deleted, so its permissions must come from
  // the journal along with its text.
  Apply(L"[fd]\nWork\\secret.txt|\n[fe]\nWork\\secret.txt|\n[fA]\nWork\\log.txt|Work\\secret.txt\n");
  ASSERT_TRUE(Undo()) << report_;
  EXPECT_EQ(dir_.ReadBytes(L"Work\\secret.txt"), "password\n");
  EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A file changed through its own name and then through a symbolic link is
// put back once, and the link stays a link.
TEST_F(UndoTest, AFileChangedThroughTwoNamesIsPutBackOnce) {
  // The target is relative and resolves beside the link, to Work\app.ini.
  fs::create_symlink("app.ini", NativePath(dir_.Path(L"Work\\link.ini")));
  const Snapshot before = Take();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[im|Work\\link.ini|View]\nZoom=50\n");
  // Makes sure the preset changed something; otherwise the comparison after undo would prove
  // nothing.
  ASSERT_NE(Take(), before);
  EXPECT_TRUE(Undo()) << report_;
  EXPECT_EQ(Take(), before) << report_;
  // Writing to the link's own name could leave a plain file with the right bytes, so the link is
  // checked separately.
  EXPECT_TRUE(fs::is_symlink(NativePath(dir_.Path(L"Work\\link.ini"))));
}
#endif

// A hard link that a save split off is a file of its own: both names come
// back as they were.
TEST_F(UndoTest, AHardLinkSplitOffByASaveIsPutBackToo) {
  // Both names start as one file. Saving app.ini replaces that name with a new file, and hard.ini
  // keeps the old one, so the second section changes a different file.
  std::filesystem::create_hard_link(NativePath(dir_.Path(L"Work\\app.ini")), NativePath(dir_.Path(L"Work\\hard.ini")));
  const Snapshot before = Take();
  Apply(L"[im|Work\\app.ini|View]\nTheme=Dark\n[im|Work\\hard.ini|View]\nZoom=50\n");
  EXPECT_TRUE(Undo()) << report_;
  EXPECT_EQ(Take(), before) << report_;
}

}  // namespace
}  // namespace zv
