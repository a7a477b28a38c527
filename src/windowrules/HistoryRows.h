#pragma once
// What the History page shows of the journal: one row per entry, newest
// first, with what it touched and whether it is undone or cannot be undone;
// which undo asks first and what it says; what an entry changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "journal/JournalFolder.h"
#include "lang/Language.h"
#include "runner/AppliedState.h"

namespace zv {

enum class HistoryState {
  kInEffect,    // applied and not undone
  kUndone,      // a later undo, itself in effect, took it back
  kCannotUndo,  // undo refuses it, or nothing of it can be put back
};

struct HistoryRow {
  uint64_t id = 0;
  std::wstring time;   // as the entry notes it (UTC)
  std::wstring title;  // the preset with its category, or "undo of entry N (...)"
  // Distinct things touched: files; folders (made, removed, links);
  // registry values and keys; programs closed, ended or started.
  int files = 0, folders = 0, registry = 0, programs = 0;
  HistoryState state = HistoryState::kInEffect;
  uint64_t undoes = 0;    // the entry this one is the undo of; 0: none
  uint64_t undoneBy = 0;  // the undo entry that took this one back; 0: none
};

// Every entry of the journal folder that can be read, lowest number first.
std::vector<JournalEntryInfo> ReadJournalEntries(FileSystem& files, const std::wstring& root);

// The rows of `entries` (lowest number first), newest first.
std::vector<HistoryRow> HistoryRows(const std::vector<JournalEntryInfo>& entries);

// The entry an undo entry's title names ("undo of entry 12 (...)" gives 12).
std::optional<uint64_t> UndoneEntryOf(const std::wstring& title);

// "Files: 2", "Registry: 1" ...: the counts that are not zero, in the order
// files, folders, registry, programs.
std::vector<std::wstring> HistoryCountCells(const HistoryRow& row, const TLanguage& language);
// The state as the row shows it; empty for an entry in effect.
std::wstring HistoryStateText(HistoryState state, const TLanguage& language);

enum class UndoWay {
  kNone,     // undone already, or undo refuses it
  kDirect,   // nothing applied since is still in effect
  kConfirm,  // later applications are in effect: ask first, then undo as /force does
};

// How row `index` of `rows` (as HistoryRows gives them) is undone. Undo
// entries in effect do not count as applied since, so undoing entries one
// after the other from the newest asks nothing.
UndoWay UndoWayOf(const std::vector<HistoryRow>& rows, size_t index);

// The question before undoing row `index`: the entries applied since that
// are in effect and `changedSince`, the paths of the entry changed since
// (PathsChangedSince), which the undo puts back all the same.
std::wstring UndoConfirmation(const std::vector<HistoryRow>& rows, size_t index,
                              const std::vector<std::wstring>& changedSince, const TLanguage& language);

// What entry `entry` changed, for the changes view: its saved states
// against now (a dry run of its undo, turned round); for an entry undone
// by `undoneBy`, now against the states that undo saved. The log is the
// entry as "/journal" lists it, then the paths changed since. Nothing
// reaches the system.
TPresetCheck HistoryEntryChanges(AppContext& app, const JournalEntryInfo& entry, const JournalEntryInfo* undoneBy);

}  // namespace zv
