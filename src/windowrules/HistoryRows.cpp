/*
 * Turns journal entries into the rows of the history and works out what undoing one of them
 * involves. Entries come in lowest number first and HistoryRows walks them backwards, so in the
 * rows a smaller index means a later entry; UndoWayOf and UndoConfirmation depend on that. The
 * link from an undo to the entry it took back is read from the undo's title. What an entry changed
 * is found by a dry run of an undo against the present state.
 */
#include "windowrules/HistoryRows.h"

#include <algorithm>
#include <map>
#include <set>

#include "foundation/LineDiff.h"
#include "journal/EntryTrust.h"
#include "journal/Undo.h"
#include "platform/PathKeys.h"
#include "progress/LogMessages.h"
#include "runner/ChangeTracking.h"

namespace zv {
namespace {

constexpr wchar_t kUndoTitlePrefix[] = L"undo of entry ";

// Which count each kind of record adds to; kinds not listed touch nothing
// a row counts.
enum class Touched { kFile, kFolder, kRegistry, kProgram };
struct CountedKind {
  JournalKind kind;
  Touched touched;
};
constexpr CountedKind kCountedKinds[] = {
    {JournalKind::kFile, Touched::kFile},         {JournalKind::kNewFile, Touched::kFile},
    {JournalKind::kNewFolder, Touched::kFolder},  {JournalKind::kGoneFolder, Touched::kFolder},
    {JournalKind::kFolderLink, Touched::kFolder}, {JournalKind::kValue, Touched::kRegistry},
    {JournalKind::kNewKey, Touched::kRegistry},   {JournalKind::kGoneKey, Touched::kRegistry},
    {JournalKind::kProcess, Touched::kProgram},
};

// Undo can put these back; the rest it only reports.
bool Undoable(JournalKind kind) {
  // Goes by the table above, so a kind missing there counts as one that cannot be put back.
  return kind != JournalKind::kProcess && kind != JournalKind::kFolderLink &&
         std::any_of(std::begin(kCountedKinds), std::end(kCountedKinds),
                     [kind](const CountedKind& c) { return c.kind == kind; });
}

// What a record touched, one name per thing: a value is its key and name,
// a program its file.
std::wstring ThingOf(const JournalRecord& record) {
  // The line break keeps key and value name apart: without it, key "a" with value "bc" and key
  // "ab" with value "c" would count as one thing.
  if (record.kind == JournalKind::kValue) return PathKeyOf(record.Field(0)) + L"\n" + record.Field(1);
  if (record.kind == JournalKind::kProcess) return PathKeyOf(record.Field(1));
  return PathKeyOf(record.Field(0));
}

void Count(const JournalEntryInfo& entry, HistoryRow& row) {
  std::set<std::pair<Touched, std::wstring>> seen;
  for (const JournalRecord& record : entry.records) {
    for (const CountedKind& counted : kCountedKinds) {
      // The insertion is also the test: a file recorded twice fails to insert the second time and
      // counts once. The kinds are compared first, so table rows that do not match insert nothing.
      if (counted.kind != record.kind || !seen.emplace(counted.touched, ThingOf(record)).second) continue;
      // Indexed by Touched, so the order here must follow that enum: kRegistry is 2 and adds to
      // row.registry.
      int* counts[] = {&row.files, &row.folders, &row.registry, &row.programs};
      ++*counts[static_cast<int>(counted.touched)];
    }
  }
}

bool CannotUndo(const JournalEntryInfo& entry) {
  // One undoable record is enough to pass. For an entry without records none_of is true, so it
  // cannot be undone.
  return EntryDistrust(entry).has_value() || std::none_of(entry.records.begin(), entry.records.end(),
                                                          [](const JournalRecord& r) { return Undoable(r.kind); });
}

HistoryRow RowOf(const JournalEntryInfo& entry) {
  HistoryRow row;
  row.id = entry.id;
  row.time = entry.HeaderField(JournalKind::kTime);
  row.title = entry.HeaderField(JournalKind::kTitle);
  // 0 marks an application, which IsApplication tests; a title that names no entry number ends up
  // there too.
  row.undoes = UndoneEntryOf(row.title).value_or(0);
  row.state = CannotUndo(entry) ? HistoryState::kCannotUndo : HistoryState::kInEffect;
  Count(entry, row);
  return row;
}

// An application: not an undo entry.
bool IsApplication(const HistoryRow& row) { return row.undoes == 0; }

// A dry run's changes seen the other way round: what led from the state
// after to the state before.
RunChanges TurnedRound(RunChanges changes) {
  // Existence is swapped along with the contents: a key that the undo would delete then reads as a
  // key that the entry made.
  for (FileChange& file : changes.files) std::swap(file.before, file.after);
  for (RegistryKeyChange& key : changes.registry) {
    std::swap(key.existedBefore, key.existsAfter);
    for (RegistryValueChange& value : key.values) std::swap(value.before, value.after);
  }
  return changes;
}

// What undoing `entry` by force would change now; nothing reaches the system.
RunChanges DryRunUndo(AppContext& app, const JournalEntryInfo& entry) {
  ChangeTracking tracking(app, PlatformServices(app), true);
  const RunServices& services = tracking.Services();
  // The undo works on the tracking services, not on the platform's own, and what it does is read
  // back from `tracking`. Its messages are dropped.
  UndoEntry(entry, *services.files, services.registry, true, [](const std::wstring&) {});
  return tracking.Changes();
}

}  // namespace

std::vector<JournalEntryInfo> ReadJournalEntries(FileSystem& files, const std::wstring& root) {
  std::vector<JournalEntryInfo> entries;
  // An entry that cannot be read is skipped, so the position in the result does not tell an
  // entry's number.
  for (uint64_t id : ListEntryIds(files, root))
    if (auto entry = ReadEntry(files, root, id)) entries.push_back(std::move(*entry));
  return entries;
}

std::optional<uint64_t> UndoneEntryOf(const std::wstring& title) {
  if (!title.starts_with(kUndoTitlePrefix)) return std::nullopt;
  // The array size counts the closing null, hence the minus one. In "undo of entry 12 (x)" start
  // is 14 and the next blank is at 16, which leaves "12"; without a blank the number runs to the
  // end of the title.
  const size_t start = std::size(kUndoTitlePrefix) - 1;
  const size_t end = title.find(L' ', start);
  return ParseEntryId(title.substr(start, end == std::wstring::npos ? end : end - start));
}

// Newest first, an undo entry is seen before the entry it undid, and its
// own state is final by then: only later entries can undo it.
std::vector<HistoryRow> HistoryRows(const std::vector<JournalEntryInfo>& entries) {
  std::vector<HistoryRow> rows;
  std::map<uint64_t, uint64_t> undoneBy;  // entry -> the undo in effect that took it back
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    HistoryRow row = RowOf(*it);
    if (const auto found = undoneBy.find(row.id); found != undoneBy.end()) {
      row.undoneBy = found->second;
      // An entry that cannot be undone keeps that state, even when a later undo names it.
      if (row.state == HistoryState::kInEffect) row.state = HistoryState::kUndone;
    }
    // An undo that was itself taken back must not mark its entry as undone. With entry 2 undoing 1
    // and entry 3 undoing 2, entry 3 marks 2, then 2 marks nothing and 1 is not undone. If two
    // undos in effect name the same entry, emplace keeps the newer one, which is met first.
    if (row.undoes != 0 && row.undoneBy == 0) undoneBy.emplace(row.undoes, row.id);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::wstring> HistoryCountCells(const HistoryRow& row, const TLanguage& language) {
  const std::pair<int, LanguageText> counts[] = {{row.files, ltHistoryFiles},
                                                 {row.folders, ltHistoryFolders},
                                                 {row.registry, ltHistoryRegistry},
                                                 {row.programs, ltHistoryPrograms}};
  std::vector<std::wstring> cells;
  for (const auto& [count, label] : counts)
    if (count > 0) cells.push_back(language.Text(label) + L" " + std::to_wstring(count));
  return cells;
}

std::wstring HistoryStateText(HistoryState state, const TLanguage& language) {
  switch (state) {
    case HistoryState::kUndone: return language.Text(ltHistoryUndone);
    case HistoryState::kCannotUndo: return language.Text(ltHistoryCannotUndo);
    case HistoryState::kInEffect: break;
  }
  return {};
}

UndoWay UndoWayOf(const std::vector<HistoryRow>& rows, size_t index) {
  if (index >= rows.size() || rows[index].state != HistoryState::kInEffect) return UndoWay::kNone;
  // Of applications 4 and 5, undoing 5 first adds undo entry 6 on top. Then 5 is no longer in
  // effect and 6 is no application, so 4 is undone directly; with 5 still in effect it asks.
  for (size_t i = 0; i < index; ++i)
    if (rows[i].state == HistoryState::kInEffect && IsApplication(rows[i])) return UndoWay::kConfirm;
  return UndoWay::kDirect;
}

std::wstring UndoConfirmation(const std::vector<HistoryRow>& rows, size_t index,
                              const std::vector<std::wstring>& changedSince, const TLanguage& language) {
  // The index is not checked here, so it must be a valid row, as it is whenever UndoWayOf answers
  // kConfirm.
  std::wstring text = FormatLogMessage(language.Text(ltHistoryNotNewest), std::to_wstring(rows[index].id)) + L"\n";
  for (size_t i = 0; i < index; ++i)
    if (rows[i].state == HistoryState::kInEffect && IsApplication(rows[i]))
      text += L"    " + std::to_wstring(rows[i].id) + L"  " + rows[i].time + L"  " + rows[i].title + L"\n";
  if (!changedSince.empty()) {
    text += L"\n" + language.Text(ltHistoryChangedSince) + L"\n";
    for (const std::wstring& path : changedSince) text += L"    " + path + L"\n";
  }
  return text + L"\n" + language.Text(ltHistoryUndoAnyway);
}

TPresetCheck HistoryEntryChanges(AppContext& app, const JournalEntryInfo& entry, const JournalEntryInfo* undoneBy) {
  TPresetCheck check;
  // Undoing the entry leads from now back to the state before it, so the result is turned round to
  // read forwards. Undoing the undo already leads forwards, from now to the states that undo
  // saved, and stays as it is.
  check.changes = undoneBy ? DryRunUndo(app, *undoneBy) : TurnedRound(DryRunUndo(app, entry));
  const std::wstring listing = FormatJournalEntry(entry);
  // The listing has a name of its own so that it outlives the views of its lines; the log gets
  // copies.
  for (const std::wstring_view line : SplitTextLines(listing)) check.log.emplace_back(line);
  if (!undoneBy)
    for (const std::wstring& path : PathsChangedSince(entry, app.Host.files()))
      check.log.push_back(L"    changed since: " + path);
  return check;
}

}  // namespace zv
