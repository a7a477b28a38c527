#pragma once
// The journal as the program uses it: put in front of the real services,
// an entry around each application, and the undo and listing switches.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/AppContext.h"
#include "journal/Journal.h"

namespace zv {

// Puts `journal` (made on the application's current services) in their
// place; its problems go to the log.
void InstallJournal(AppContext& app, Journal& journal);

// Opens and ends the entry of one application, when there is a journal.
void BeginJournalEntry(AppContext& app, const TMainSettings& settings, const std::wstring& presetPath,
                       const std::wstring& title);
void EndJournalEntry(AppContext& app);

// True when a change at `path` would delete, move over, empty or write in
// the journal (see Journal::Reaches); the change must not be made, and it
// has been reported with message 17.
bool ReachesJournal(AppContext& app, const std::wstring& path, bool removes);

// What the listing names an application by: "Category\file.zv", or the
// file name alone for a preset without a category.
std::wstring JournalTitle(const TPresetInfo& preset);

// Undoes entry `idText` ("" for the newest), as an application of its own
// with an entry of its own. Each line it reports goes to the log and to
// `report`. False when there is no such entry or something was left.
bool UndoJournalEntry(AppContext& app, const std::wstring& idText, bool force,
                      const std::function<void(const std::wstring&)>& report);

// The newest entry of the journal that applied `presetPath`, when it is
// the last application of that preset; 0 when there is none.
uint64_t LastEntryOfPreset(AppContext& app, const std::wstring& presetPath);

// The listing "/journal" prints.
std::wstring JournalListing(AppContext& app);

}  // namespace zv
