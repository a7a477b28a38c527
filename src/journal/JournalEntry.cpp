/*
 * Writes the manifest of one application's entry and names its saved copies. The first Append or
 * NewSavedCopyPath opens the entry; from then on each Append goes out at once with its own sum
 * line. Callers name changed files with WatchFile, and Finish turns that list into the final
 * states. A failure is final: the entry takes nothing more.
 */
#include "journal/JournalEntry.h"

#include <cstdio>

#include "journal/JournalFolder.h"
#include "platform/Clock.h"
#include "platform/PathKeys.h"

namespace zv {

JournalEntry::JournalEntry(FileSystem& store, JournalSettings settings, std::wstring presetPath, std::wstring title)
    : store_(store),
      settings_(std::move(settings)),
      presetPath_(std::move(presetPath)),
      title_(std::move(title)),
      ownKey_(PathKeyOf(settings_.folder)) {}

bool JournalEntry::IsOwnPath(const std::wstring& key) const {
  // The character after the prefix has to be a separator, or a sibling folder whose name merely
  // begins like the journal's would count as its own.
  return key == ownKey_ || (key.size() > ownKey_.size() && key.starts_with(ownKey_) &&
                            (key[ownKey_.size()] == L'/' || key[ownKey_.size()] == L'\\'));
}

// The next number after the highest entry; a folder that is already there
// (another instance got it first) is skipped.
bool JournalEntry::Open() {
  if (state_ != State::kNotStarted) return state_ == State::kOpen;
  // Failed until proven open, so each early return below leaves an entry that is not tried again.
  // With keep at 0 or less this happens without a word, as recording is simply off.
  state_ = State::kFailed;
  if (settings_.keep <= 0 || !CreateFolderPath(store_, settings_.folder)) {
    if (settings_.keep > 0)
      Problem(L"Journal: the folder " + HostSeparators(settings_.folder) + L" cannot be written; this cannot be undone.");
    return false;
  }
  const std::vector<uint64_t> ids = ListEntryIds(store_, settings_.folder);
  // Entries 3, 4 and 9 give 10; gaps are not filled, since the highest number has to be the
  // newest.
  uint64_t id = ids.empty() ? 1 : ids.back() + 1;
  while (store_.FolderExists(EntryFolder(settings_.folder, id))) ++id;
  folder_ = EntryFolder(settings_.folder, id);
  const std::string header = FormatJournalLine({JournalKind::kPreset, {presetPath_}}) +
                             FormatJournalLine({JournalKind::kTitle, {title_}}) +
                             FormatJournalLine({JournalKind::kTime, {UtcTimeText(SystemClock().UtcSeconds(), TimeOfDay::kSeconds)}});
  if (!store_.CreateFolder(folder_) || !(manifest_ = store_.OpenAppendFile(folder_ + kManifestName))) {
    Problem(L"Journal: the entry " + HostSeparators(folder_) + L" cannot be written; this cannot be undone.");
    return false;
  }
  state_ = State::kOpen;
  return Write(header);
}

bool JournalEntry::Write(std::string lines) {
  // Sealed has moved the chain on even if the append fails, so no later sum would fit the lines on
  // disk.
  if (manifest_->Append(seal_.Sealed(std::move(lines)))) return true;
  state_ = State::kFailed;
  manifest_.reset();
  Problem(L"Journal: the entry " + HostSeparators(folder_) + L" cannot be written; this cannot be undone.");
  return false;
}

bool JournalEntry::Append(const JournalRecord& record) { return Open() && Write(FormatJournalLine(record)); }

void JournalEntry::Lost(const std::wstring& path) {
  Problem(L"Journal: " + path + L" could not be saved; it cannot be undone.");
  Append({JournalKind::kLost, {path}});
}

std::wstring JournalEntry::CopyHash(const std::wstring& copy) {
  std::string bytes;
  return store_.ReadWholeFile(copy, bytes) == ReadResult::kOk ? HashText(bytes) : std::wstring();
}

std::wstring JournalEntry::NewSavedCopyPath(const std::wstring& path) {
  if (!Open()) return {};
  // The counter keeps files of one name apart: two called a.txt become 1-a.txt and 2-a.txt.
  return folder_ + std::to_wstring(++copies_) + L"-" + NameOfPath(path);
}

std::wstring JournalEntry::PathOfFile(const FileIdentity& identity) const {
  const auto found = files_.find({identity.volume, identity.index});
  return found == files_.end() ? std::wstring() : found->second;
}

void JournalEntry::WatchFile(const std::wstring& path) { watched_.push_back(HostSeparators(path)); }

void JournalEntry::Finish() {
  if (state_ != State::kOpen) return;
  std::string lines;
  std::string bytes;
  for (const std::wstring& path : watched_) {
    if (!gone_.empty() && gone_.contains(PathKeyOf(path))) {
      lines += FormatJournalLine({JournalKind::kAfter, {path, kMissingState}});
      continue;
    }
    const bool isFolder = store_.FolderExists(path);
    const bool exists = isFolder || store_.ReadWholeFile(path, bytes) == ReadResult::kOk;
    lines += FormatJournalLine({JournalKind::kAfter, {path, FileStateText(exists, isFolder, bytes)}});
  }
  // The end goes out in one write with the final states, under one sum line, so a reader accepts
  // both or neither.
  lines += FormatJournalLine({JournalKind::kEnd, {}});
  Write(std::move(lines));
  manifest_.reset();
  // Runs once this entry is on disk, so it counts as one of those kept.
  TrimJournal(store_, settings_.folder, settings_.keep);
}

}  // namespace zv
