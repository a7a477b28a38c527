/*
 * Undoes a journal entry, finds the entry a preset's last application left, and offers both undo
 * and listing as command-line switches. The journal is read through the running journal's own
 * store if there is one, otherwise through the host's files. An undo writes an entry itself, and
 * its title is what later tells an undone preset from an applied one.
 */
#include "runner/JournalCommands.h"

#include <algorithm>

#include "journal/JournalFolder.h"
#include "journal/Undo.h"
#include "platform/Console.h"
#include "platform/PathKeys.h"

namespace zv {
namespace {

const std::wstring& JournalFolder(const AppContext& app) { return app.MainSettings->Configuration.JournalDirectory; }

// The file system the journal's own files are read from.
FileSystem& StoreOf(AppContext& app) { return app.RunJournal ? app.RunJournal->Store() : app.Host.files(); }

std::optional<uint64_t> ChosenEntry(AppContext& app, const std::wstring& idText) {
  // A given ID is parsed and never replaced by the newest entry, so a mistyped one fails instead
  // of undoing something else.
  if (!idText.empty()) return ParseEntryId(idText);
  const std::vector<uint64_t> ids = ListEntryIds(StoreOf(app), JournalFolder(app));
  if (ids.empty()) return std::nullopt;
  // The newest entry is taken to be the last of the list, so this depends on the IDs being listed
  // in ascending order.
  return ids.back();
}

}  // namespace

bool UndoJournalEntry(AppContext& app, const std::wstring& idText, bool force,
                      const std::function<void(const std::wstring&)>& report) {
  return UndoJournalEntry(app, JournaledServices(app), idText, force, report);
}

bool UndoJournalEntry(AppContext& app, const RunServices& services, const std::wstring& idText, bool force,
                      const std::function<void(const std::wstring&)>& report) {
  const auto tell = [&](const std::wstring& line) {
    app.AddLogLine(0, line);
    report(line);
  };
  const auto id = ChosenEntry(app, idText);
  const auto entry = id ? ReadEntry(StoreOf(app), JournalFolder(app), *id) : std::nullopt;
  // An ID that doesn't parse, an empty journal and an entry that can't be read all end here,
  // before a new entry is begun.
  if (!entry) {
    tell(L"Undo: the journal " + HostSeparators(JournalFolder(app)) + L" holds no entry " + (idText.empty() ? L"to undo" : idText) +
         L".");
    return false;
  }
  tell(L"Undo of entry " + std::to_wstring(*id) + L": " + entry->HeaderField(JournalKind::kTitle));
  // The new entry is begun before the first change is put back. It carries the preset path of the
  // undone entry, so LastEntryOfPreset meets it under the same preset, and that function tests for
  // the title's opening words "undo of entry ": change both together.
  BeginJournalEntry(services, *app.MainSettings, entry->HeaderField(JournalKind::kPreset),
                    L"undo of entry " + std::to_wstring(*id) + L" (" + entry->HeaderField(JournalKind::kTitle) + L")");
  const UndoResult result = UndoEntry(*entry, *services.files, services.registry, force, tell);
  EndJournalEntry(services);
  // False doesn't mean nothing was done: other changes may have been put back already.
  return result.left == 0;
}

uint64_t LastEntryOfPreset(AppContext& app, const std::wstring& presetPath) {
  FileSystem& store = StoreOf(app);
  const std::vector<uint64_t> ids = ListEntryIds(store, JournalFolder(app));
  // Both paths are compared as keys, not as they are spelled.
  const std::wstring wanted = PathKeyOf(presetPath);
  // Goes from the newest back, and the first entry of this preset decides. If entry 5 applied it
  // and 6 undid 5, the result is 0; if 7 then applies it again, the result is 7. Entries that
  // can't be read are passed over.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const auto entry = ReadEntry(store, JournalFolder(app), *it);
    if (!entry || PathKeyOf(entry->HeaderField(JournalKind::kPreset)) != wanted) continue;
    // An undo of it came later: its last application is undone already.
    return entry->HeaderField(JournalKind::kTitle).starts_with(L"undo of entry ") ? 0 : *it;
  }
  return 0;
}

std::wstring JournalListing(AppContext& app) { return FormatJournalListing(StoreOf(app), JournalFolder(app)); }

// "/force" stands anywhere on the line. With "/dry" before them the undo
// goes through the overlay and only shows what it would do.
std::vector<Switch> JournalSwitches() {
  return {
      {L"/journal", SwitchValue::kNone, true, false,
       L"/journal\tthe journal: each application of a preset and what it changed",
       [](SwitchCall& call) {
         WriteStdout(JournalListing(call.app));
         return std::optional(call.Done());
       }},
      {L"/undo", SwitchValue::kOptional, true, false,
       L"/undo[=ID] [/force]\tput back what the newest (or entry ID of the) journal recorded;\n"
       L"\tfiles changed since are left unless /force is given",
       [](SwitchCall& call) {
         // The undo looks for this switch among all the arguments itself, which is why "/force"
         // has no handler of its own below. The match is exact.
         const bool force = std::find(call.args.begin(), call.args.end(), L"/force") != call.args.end();
         const auto print = [](const std::wstring& line) { WriteStdout(line + L"\n"); };
         // A failed undo only sets the flag; the handler still finishes the call in the usual way.
         if (!UndoJournalEntry(call.app, call.options.Services(call.app), call.value, force, print))
           call.options.failed = true;
         return std::optional(call.Done());
       }},
      {L"/force", SwitchValue::kNone, false, false, L"", nullptr},
  };
}

}  // namespace zv
