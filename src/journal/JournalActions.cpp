/*
 * Turns closes, ends, starts and shell hand-overs into process records that hold what was done,
 * the target and the parameters, if any. The entry is asked for anew at each action; with none
 * open, nothing is noted.
 */
#include "journal/JournalActions.h"

namespace zv {
namespace {

void NoteAction(JournalEntry* entry, const std::wstring& what, const std::wstring& target, const std::wstring& more) {
  if (entry) entry->Append({JournalKind::kProcess, {what, target, more}});
}

}  // namespace

void JournalProcesses::BeforeClose(const std::wstring& path) { NoteAction(entry_(), L"closed", path, {}); }

void JournalProcesses::BeforeEnd(const std::wstring& path) { NoteAction(entry_(), L"ended", path, {}); }

void JournalProcesses::Started(const std::wstring& program, const std::wstring& parameters) {
  NoteAction(entry_(), L"started", program, parameters);
}

std::unique_ptr<ShellService> NewJournalShell(ShellService& inner, std::function<JournalEntry*()> entry) {
  return std::make_unique<WatchedShell>(
      inner,
      [entry = std::move(entry)](const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
        // The verb runas gives "handed to the shell (runas)".
        NoteAction(entry(), verb.empty() ? L"opened" : L"handed to the shell (" + verb + L")", file, parameters);
      });
}

}  // namespace zv
