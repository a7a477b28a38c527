// The History page's rows from real journal entries: presets applied and
// undone in a temporary folder, the rows read back as the page reads them.

#include "windowrules/HistoryRows.h"

#include <gtest/gtest.h>

#include "journal/JournalFixture.h"
#include "journal/Undo.h"
#include "runner/ChangeReport.h"

namespace zv {
namespace {

// Rows and Entries read the journal from disk anew on each call, so States and Ways reflect an
// Apply or Undo made just before. Rows run newest first, the entries oldest first.
class HistoryRowsTest : public test::JournalFixture {
 protected:
  std::vector<JournalEntryInfo> Entries() { return ReadJournalEntries(SystemFileSystem(), Config().JournalDirectory); }
  std::vector<HistoryRow> Rows() { return HistoryRows(Entries()); }

  // "id:state" of every row, newest first; "u" undone, "x" cannot be undone.
  std::wstring States() {
    std::wstring text;
    for (const HistoryRow& row : Rows()) {
      // Indexed by the numeric value of the row's state, so the order of these marks must follow
      // that of the enum. Three rows with the middle one undone give "3 2u 1 ", with a blank at
      // the end.
      const wchar_t* marks[] = {L"", L"u", L"x"};
      text += std::to_wstring(row.id) + marks[static_cast<int>(row.state)] + L" ";
    }
    return text;
  }
  // One letter for each row, newest first: "-" for no undo, "d" for one that goes ahead directly,
  // "c" for one that asks first. The string is indexed by the enum's value, so its order matters
  // here too.
  std::wstring Ways() {
    const std::vector<HistoryRow> rows = Rows();
    std::wstring text;
    for (size_t i = 0; i < rows.size(); ++i) text += L"-dc"[static_cast<int>(UndoWayOf(rows, i))];
    return text;
  }

  // The two presets change different files, so undoing one leaves the other's file alone.
  const std::wstring kDark = L"[im|Work\\app.ini|View]\nTheme=Dark\n";
  const std::wstring kLog = L"[im|Work\\log.txt|S]\nK=1\n";
};

TEST_F(HistoryRowsTest, EachRowCountsWhatItsEntryTouched) {
  test::FakeProcessService processes(clock_);
  const std::wstring closing = dir_.Path(L"closing"), other = dir_.Path(L"other");
  processes.running[closing] = {1, 0};
  processes.running[other] = {2, 0};
  // The journal is started again with the fake processes before anything is applied, so the [peq]
  // sections below find their two programs running.
  StartJournal(journal_->Store(), &processes);
  Apply(kDark + L"[rm|" + Key() + L"\\Editor]\n\"Theme\"=\"Dark\"\n\"Zoom\"=dword:00000064\n\"New\"=\"1\"\n",
        L"values.zv");
  Apply(L"[fc]\nWork\\src\\|Work\\copy\\\n[im|Work\\app.ini|View]\nTheme=Light\n[peq|" + closing + L"]\n", L"copy.zv");
  Apply(L"[peq|" + other + L"]\n", L"close.zv");
  struct Expected {
    std::wstring title;
    int files, folders, registry, programs;
  };
  // The three registry values of values.zv lie under one key and count as 3: values are counted,
  // not keys.
  const Expected expected[] = {
      {L"Cat\\close.zv", 0, 0, 0, 1},
      {L"Cat\\copy.zv", 4, 2, 0, 1},
      {L"Cat\\values.zv", 1, 0, 3, 0},
  };
  const std::vector<HistoryRow> rows = Rows();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    // With three rows the ids have to be 3, 2, 1.
    EXPECT_EQ(rows[i].id, rows.size() - i) << "newest first";
    EXPECT_EQ(rows[i].title, expected[i].title);
    EXPECT_TRUE(rows[i].time.ends_with(L" UTC")) << rows[i].time;
    EXPECT_EQ((std::vector{rows[i].files, rows[i].folders, rows[i].registry, rows[i].programs}),
              (std::vector{expected[i].files, expected[i].folders, expected[i].registry, expected[i].programs}));
  }
  EXPECT_EQ(States(), L"3x 2 1 ") << "closing a program alone cannot be undone";
  // Kinds with a count of zero get no cell, so there is none for the registry here.
  EXPECT_EQ(HistoryCountCells(rows[1], EnglishLanguage()),
            (std::vector<std::wstring>{L"Files: 4", L"Folders: 2", L"Programs: 1"}));
  EXPECT_EQ(HistoryStateText(rows[0].state, EnglishLanguage()), L"cannot be undone");
}

// Undo and undo of the undo, step by step: which entries are undone and
// which undo asks first.
TEST_F(HistoryRowsTest, UndoneStatesFollowTheUndoEntries) {
  Apply(kDark, L"dark.zv");
  Apply(kLog, L"log.zv");
  EXPECT_EQ(States(), L"2 1 ");
  EXPECT_EQ(Ways(), L"dc");
  // An undo is journalled as an entry of its own, here number 3, and the two rows then point at
  // each other through undoes and undoneBy.
  ASSERT_TRUE(Undo(L"2"));
  EXPECT_EQ(States(), L"3 2u 1 ");
  EXPECT_EQ(Ways(), L"d-d") << "an undo in effect does not make the next older one ask";
  EXPECT_EQ(Rows()[0].undoes, 2u);
  EXPECT_EQ(Rows()[1].undoneBy, 3u);
  ASSERT_TRUE(Undo(L"3"));
  EXPECT_EQ(States(), L"4 3u 2 1 ") << "undoing the undo brings entry 2 back";
  // From the newest: 4 can be undone directly, 3 is undone already, 2 is in effect again and goes
  // directly, and because of it entry 1 asks once more.
  EXPECT_EQ(Ways(), L"d-dc");
  ASSERT_TRUE(Undo(L"1", true));
  EXPECT_EQ(States(), L"5 4 3u 2 1u ");
}

TEST_F(HistoryRowsTest, AnEntryUndoDistrustsCannotBeUndone) {
  Apply(kDark);
  const std::wstring manifest = EntryFolder(Config().JournalDirectory, 1) + kManifestName;
  std::string bytes;
  ASSERT_EQ(SystemFileSystem().ReadWholeFile(manifest, bytes), ReadResult::kOk);
  ASSERT_NE(bytes.find("app.ini"), std::string::npos);
  // Seven bytes replace seven, so the manifest keeps its length and differs just in a file name.
  // That is enough for the entry to be refused.
  bytes.replace(bytes.find("app.ini"), 7, "app.inx");
  ASSERT_TRUE(SystemFileSystem().WriteFileAtomic(manifest, bytes));
  EXPECT_EQ(States(), L"1x ");
  EXPECT_EQ(Ways(), L"-");
}

TEST_F(HistoryRowsTest, UndoneEntryOfReadsTheUndoTitle) {
  // The phrase counts only at the very start of the title and needs a number after it, so a preset
  // whose file happens to be called "undo of entry 3" is not taken for an undo.
  const std::pair<std::wstring, std::optional<uint64_t>> cases[] = {
      {L"undo of entry 12 (Cat\\p.zv)", 12},      {L"undo of entry 7", 7},
      {L"Cat\\undo of entry 3.zv", std::nullopt}, {L"undo of entry x (p)", std::nullopt},
      {L"undo of entry ", std::nullopt},          {L"", std::nullopt},
  };
  for (const auto& [title, id] : cases) EXPECT_EQ(UndoneEntryOf(title), id) << title;
}

// The question names the applications since that are in effect (not the
// undone one, not the undo) and the files changed since.
TEST_F(HistoryRowsTest, TheConfirmationNamesWhatWasAppliedAndChangedSince) {
  Apply(kDark, L"dark.zv");
  Apply(kLog, L"log.zv");
  Apply(L"[im|Work\\log.txt|S]\nK=2\n", L"two.zv");
  // This adds entry 4, so the rows are 4, 3, 2, 1. Of those newer than entry 1, the question may
  // name just entry 2, which is rows[2] below.
  ASSERT_TRUE(Undo(L"3"));
  dir_.WriteText(L"Work\\app.ini", L"[View]\r\nTheme=Mine\r\n");
  const std::vector<HistoryRow> rows = Rows();
  ASSERT_EQ(rows.back().id, 1u);
  const std::vector<JournalEntryInfo> entries = Entries();
  // The front of the entries is entry 1, the back of the rows. It touched app.ini alone, so the
  // later changes to log.txt are not listed.
  const std::vector<std::wstring> changed = PathsChangedSince(entries.front(), SystemFileSystem());
  EXPECT_EQ(changed, std::vector<std::wstring>{dir_.Path(L"Work\\app.ini")});
  EXPECT_EQ(UndoConfirmation(rows, rows.size() - 1, changed, EnglishLanguage()),
            L"Entry 1 is not the newest one in effect. Applied since:\n"
            L"    2  " +
                rows[2].time +
                L"  Cat\\log.zv\n"
                L"\nChanged since, and put back all the same:\n"
                L"    " +
                dir_.Path(L"Work\\app.ini") +
                L"\n"
                L"\nUndo it all the same?");
}

// What an entry changed reads as the dry run of its preset did, before and
// after its undo; looking writes nothing.
TEST_F(HistoryRowsTest, TheChangesOfAnEntryBeforeAndAfterItsUndo) {
  Apply(kDark + L"[rm|" + Key() + L"\\Editor]\n\"Zoom\"=dword:00000064\n\"New\"=\"1\"\n");
  // The index is that of a row, newest first, and is turned round for the entries: of two entries,
  // row 1 is entries[0]. The undoing entry stays null when no id matches, and the pointer leads
  // into the local vector, which outlives the call.
  const auto changesOf = [this](size_t index) {
    const std::vector<JournalEntryInfo> entries = Entries();
    const std::vector<HistoryRow> rows = HistoryRows(entries);
    const JournalEntryInfo* undoneBy = nullptr;
    for (const JournalEntryInfo& entry : entries)
      if (entry.id == rows[index].undoneBy) undoneBy = &entry;
    return HistoryEntryChanges(app_, entries[entries.size() - 1 - index], undoneBy);
  };
  const test::Snapshot before = Take();
  const TPresetCheck applied = changesOf(0);
  EXPECT_EQ(Take(), before);
  const std::wstring report = FormatChangeReport(applied.changes);
  for (const std::wstring& line : {L"+++ " + dir_.Path(L"Work\\app.ini") + L"\n", std::wstring(L"-Theme=Light\n"),
                                   std::wstring(L"+Theme=Dark\n"), std::wstring(L"+\"New\"=\"1\"\n")})
    EXPECT_NE(report.find(line), std::wstring::npos) << line << L"\n" << report;
  ASSERT_FALSE(applied.log.empty());
  EXPECT_EQ(applied.log[0].substr(0, 3), L"1  ");

  ASSERT_TRUE(Undo());
  // The undo has become row 0, so the entry looked at before is now row 1.
  const TPresetCheck undone = changesOf(1);
  EXPECT_EQ(FormatChangeReport(undone.changes), report) << "the undo's saved states show what it took back";

  Apply(kLog);
  // Overwriting the file by hand after the preset leaves it in a state the journal does not know,
  // which the log reports in its last line.
  dir_.WriteText(L"Work\\log.txt", L"mine\n");
  const TPresetCheck changed = changesOf(0);
  EXPECT_EQ(changed.log.back(), L"    changed since: " + dir_.Path(L"Work\\log.txt"));
}

}  // namespace
}  // namespace zv
