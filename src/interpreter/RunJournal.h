#pragma once
// The journal around each application of a preset: kept by the application
// for every run to put in front of the real services (see
// JournaledServices), an entry opened and ended around the application,
// and the changes that would reach the journal itself refused.

#include <string>

#include "interpreter/AppContext.h"
#include "interpreter/RunServices.h"
#include "journal/Journal.h"

namespace zv {

// Makes `journal` (made on the application's services) the application's
// journal, which the runs built from then on keep; its problems go to the
// log.
void InstallJournal(AppContext& app, Journal& journal);

// Opens and ends the entry of one application, when its services have a
// journal.
void BeginJournalEntry(const RunServices& services, const TMainSettings& settings, const std::wstring& presetPath,
                       const std::wstring& title);
void EndJournalEntry(const RunServices& services);

// True when a change at `path` would delete, move over, empty or write in
// the journal of the run's services (see Journal::Reaches); the change must
// not be made, and it has been reported to `app`'s log with message 17.
bool ReachesJournal(AppContext& app, const RunServices& services, const std::wstring& path, bool removes);

// What the listing names an application by: "Category\file.zv", or the
// file name alone for a preset without a category.
std::wstring JournalTitle(const TPresetInfo& preset);

}  // namespace zv
