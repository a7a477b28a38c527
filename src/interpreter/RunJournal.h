#pragma once
// The journal around each application of a preset: put in front of the
// real services, an entry opened and ended around the application, and
// the changes that would reach the journal itself refused.

#include <string>

#include "interpreter/AppContext.h"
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

}  // namespace zv
