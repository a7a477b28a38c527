#pragma once
// The lines of a journal entry's manifest: one per change, written before
// the change is made, so that after a crash the manifest still says what
// may have happened. A line is its kind and its fields, separated by tabs,
// in UTF-8; a tab, line break or backslash inside a field is escaped.
// Each write of lines ends with a "sum" line: a hash of those lines chained
// from the sum before, so a manifest changed after it was written is known.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class JournalKind {
  kPreset,      // the preset's file
  kTitle,       // what was applied, as the listing shows it
  kTime,        // when, in UTC
  kFile,        // path, saved copy, hash of the copy: the file was there with the saved bytes
  kNewFile,     // path: no file was there
  kNewFolder,   // path: no folder was there
  kGoneFolder,  // path: the folder was there and was removed
  kFolderLink,  // path: a link to a folder was removed (cannot be undone)
  kValue,       // key, name, .reg line of the value before ("" when none)
  kNewKey,      // key: the key was missing
  kGoneKey,     // key, saved .reg file, its hash: the key with its values was deleted
  kProcess,     // what, program, parameters (cannot be undone)
  kAfter,       // path, state the application left it in
  kEnd,         // the application ended
  kLost,        // path: its change could not be recorded (cannot be undone)
};

struct JournalRecord {
  JournalKind kind = JournalKind::kEnd;
  std::vector<std::wstring> fields;
  std::wstring Field(size_t i) const { return i < fields.size() ? fields[i] : std::wstring(); }
};

// One line with its line break.
std::string FormatJournalLine(const JournalRecord& record);

// The sum lines of one manifest as it is written.
class ManifestSeal {
 public:
  // `lines` followed by their sum line.
  std::string Sealed(std::string lines);

 private:
  uint64_t chain_ = 0;
};

enum class ManifestCheck {
  kSealed,    // every sum line matches
  kUnsealed,  // no sum line at all (written before there were any)
  kBroken,    // a sum line does not match what comes before it
};

struct ParsedManifest {
  std::vector<JournalRecord> records;
  ManifestCheck check = ManifestCheck::kUnsealed;
};

// Every complete line of a manifest. A line of an unknown kind, or the last
// one when it lacks its line break (a crash while writing it, before its
// change began), is left out; so are the lines after the last sum line of a
// sealed manifest, which no sum covers.
ParsedManifest ParseJournalManifest(std::string_view bytes);

inline constexpr wchar_t kMissingState[] = L"missing";

// The states a kAfter line gives: "missing", "folder", or "file " and the
// hash of the bytes.
std::wstring FileStateText(bool exists, bool isFolder, std::string_view bytes);
// The hash of the bytes as 16 hex digits, as saved copies are checked by.
std::wstring HashText(std::string_view bytes);

}  // namespace zv
