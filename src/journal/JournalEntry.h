#pragma once
// The entry one application writes: its folder and manifest appear with the
// first change, so an application that changes nothing leaves none. Each
// change is announced in the manifest before it is made; the manifest is
// written through to the system line by line, so a crash after any change
// leaves an entry that names it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "journal/JournalRecord.h"
#include "platform/FileSystem.h"

namespace zv {

struct JournalSettings {
  std::wstring folder;  // the journal folder, ending with a separator
  int32_t keep = 50;    // entries kept; 0 or less: nothing is recorded
};

class JournalEntry {
 public:
  JournalEntry(FileSystem& store, JournalSettings settings, std::wstring presetPath, std::wstring title);

  const JournalSettings& Settings() const { return settings_; }
  // Paths in the journal folder are the journal's own and never recorded
  // (`key`: the path's PathKeyOf).
  bool IsOwnPath(const std::wstring& key) const;
  // Marks `key` as seen; false when it was seen before (only the first
  // change of each thing needs recording).
  bool FirstTime(const std::wstring& key) {
    if (seen_.insert(key).second) return true;
    gone_.erase(key);
    return false;
  }
  // The path first seen of the file `identity` (perhaps since replaced by
  // another file); empty when none. NoteFile adds one.
  std::wstring PathOfFile(const FileIdentity& identity) const;
  void NoteFile(const FileIdentity& identity, const std::wstring& path) {
    files_.emplace(std::pair(identity.volume, identity.index), path);
  }
  // The file changed last, whose identity after its change is still to be
  // noted.
  std::wstring& LastChanged() { return lastChanged_; }
  // The file of `key` is gone, by a change of this application; unless it
  // is changed again its state at the end needs no look.
  void KnownGone(const std::wstring& key) { gone_.insert(key); }

  // Appends a line, creating the entry first when needed; false when the
  // entry cannot be written.
  bool Append(const JournalRecord& record);
  // The change of `path` (a file's with host separators, or a registry
  // key's) could not be recorded: the entry says so (undo
  // then cannot put everything back), and so does onProblem.
  void Lost(const std::wstring& path);
  // A new file name in the entry's folder for a saved copy of `path`
  // (nothing is created); empty when the entry cannot be written.
  std::wstring NewSavedCopyPath(const std::wstring& path);
  // Writes a saved copy made of bytes.
  bool SaveBytes(const std::wstring& copy, std::string_view bytes) { return store_.WriteFileAtomic(copy, bytes); }
  // The hash a saved copy is checked by at undo; empty when it cannot be read.
  std::wstring CopyHash(const std::wstring& copy);
  // A file whose state after the application is noted at its end.
  void WatchFile(const std::wstring& path);

  // Notes the state of every watched file and the end of the application.
  void Finish();
  // Whether anything was written.
  bool Written() const { return state_ == State::kOpen; }
  std::function<void(const std::wstring&)> onProblem;

 private:
  enum class State { kNotStarted, kOpen, kFailed };
  bool Open();
  // Appends `lines` and their sum line; a manifest that could not take them
  // takes nothing more (lines after a half-written write could not be
  // trusted) and the problem is told.
  bool Write(std::string lines);
  void Problem(const std::wstring& text) {
    if (onProblem) onProblem(text);
  }

  FileSystem& store_;
  JournalSettings settings_;
  std::wstring presetPath_, title_;
  std::wstring ownKey_;
  State state_ = State::kNotStarted;
  std::wstring folder_;
  std::unique_ptr<AppendFile> manifest_;
  ManifestSeal seal_;
  uint64_t copies_ = 0;
  std::set<std::wstring> seen_, gone_;
  std::map<std::pair<uint64_t, uint64_t>, std::wstring> files_;
  std::wstring lastChanged_;
  std::vector<std::wstring> watched_;
};

}  // namespace zv
