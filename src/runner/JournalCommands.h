#pragma once
// The journal's switches: undo an entry and list the entries.

#include <cstdint>
#include <functional>
#include <string>

#include "interpreter/RunJournal.h"
#include "runner/Switches.h"

namespace zv {

// Undoes entry `idText` ("" for the newest), as an application of its own
// on `services` (the application's journaled services when none are given)
// with an entry of its own. Each line it reports goes to the log and to
// `report`. False when there is no such entry or something was left.
bool UndoJournalEntry(AppContext& app, const RunServices& services, const std::wstring& idText, bool force,
                      const std::function<void(const std::wstring&)>& report);
bool UndoJournalEntry(AppContext& app, const std::wstring& idText, bool force,
                      const std::function<void(const std::wstring&)>& report);

// The newest entry of the journal that applied `presetPath`, when it is
// the last application of that preset; 0 when there is none.
uint64_t LastEntryOfPreset(AppContext& app, const std::wstring& presetPath);

// The listing "/journal" prints.
std::wstring JournalListing(AppContext& app);

// "/journal", "/undo[=ID]" and "/force".
std::vector<Switch> JournalSwitches();

}  // namespace zv
