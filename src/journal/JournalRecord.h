#pragma once
// The lines of a journal entry's manifest: one per change, written before
// the change is made, so that after a crash the manifest still says what
// may have happened. A line is its kind and its fields, separated by tabs,
// in UTF-8; a tab, line break or backslash inside a field is escaped.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class JournalKind {
  kPreset,      // the preset's file
  kTitle,       // what was applied, as the listing shows it
  kTime,        // when, in UTC
  kFile,        // path, saved copy: the file was there with the saved bytes
  kNewFile,     // path: no file was there
  kNewFolder,   // path: no folder was there
  kGoneFolder,  // path: the folder was there and was removed
  kFolderLink,  // path: a link to a folder was removed (cannot be undone)
  kValue,       // key, name, .reg line of the value before ("" when none)
  kNewKey,      // key: the key was missing
  kGoneKey,     // key, saved .reg file: the key with its values was deleted
  kProcess,     // what, program, parameters (cannot be undone)
  kAfter,       // path, state the application left it in
  kEnd,         // the application ended
};

struct JournalRecord {
  JournalKind kind = JournalKind::kEnd;
  std::vector<std::wstring> fields;
  std::wstring Field(size_t i) const { return i < fields.size() ? fields[i] : std::wstring(); }
};

// One line with its line break.
std::string FormatJournalLine(const JournalRecord& record);

// Every complete line of a manifest; a line of an unknown kind, or the last
// one when it lacks its line break (a crash while writing it, before its
// change began), is left out.
std::vector<JournalRecord> ParseJournalManifest(std::string_view bytes);

inline constexpr wchar_t kMissingState[] = L"missing";

// The states a kAfter line gives: "missing", "folder", or "file " and the
// hash of the bytes.
std::wstring FileStateText(bool exists, bool isFolder, std::string_view bytes);

}  // namespace zv
