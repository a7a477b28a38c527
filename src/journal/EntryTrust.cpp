/*
 * Decides whether undo may act on a journal entry and gives the first reason against it. The
 * manifest's checksum result is looked at first, then the form of each record against a table of
 * kinds, and last whether the files have their end state noted. The order matters: the last step
 * reads field 0 of records whose field counts the Checker has already confirmed.
 */
#include "journal/EntryTrust.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/PathKeys.h"
#include "platform/RegistryService.h"

namespace zv {
namespace {

enum class Field {
  kText,   // anything
  kPath,   // a file or folder outside the journal
  kCopy,   // a file right inside the entry's own folder
  kHash,   // 16 hex digits
  kKey,    // a registry key below a known root
  kState,  // what an after line says
};

struct KindFields {
  JournalKind kind;
  std::vector<Field> fields;
};

// Fields are matched by position. A kind without a row here fails the check, and with it the whole
// entry, so a new kind needs a row.
const KindFields kKindFields[] = {
    {JournalKind::kPreset, {Field::kText}},
    {JournalKind::kTitle, {Field::kText}},
    {JournalKind::kTime, {Field::kText}},
    {JournalKind::kFile, {Field::kPath, Field::kCopy, Field::kHash}},
    {JournalKind::kNewFile, {Field::kPath}},
    {JournalKind::kNewFolder, {Field::kPath}},
    {JournalKind::kGoneFolder, {Field::kPath}},
    {JournalKind::kFolderLink, {Field::kPath}},
    {JournalKind::kValue, {Field::kKey, Field::kText, Field::kText}},
    {JournalKind::kNewKey, {Field::kKey}},
    {JournalKind::kGoneKey, {Field::kKey, Field::kCopy, Field::kHash}},
    {JournalKind::kProcess, {Field::kText, Field::kText, Field::kText}},
    {JournalKind::kAfter, {Field::kPath, Field::kState}},
    {JournalKind::kEnd, {}},
    {JournalKind::kLost, {Field::kText}},
};

// Capital hex digits are refused.
bool IsHash(const std::wstring& text) {
  return text.size() == 16 &&
         std::all_of(text.begin(), text.end(), [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); });
}

class Checker {
 public:
  explicit Checker(const JournalEntryInfo& entry)
      : entryKey_(PathKeyOf(entry.folder)), journalKey_(ParentPathKey(entryKey_)) {}

  bool Fits(const JournalRecord& record) const {
    const auto row = std::find_if(std::begin(kKindFields), std::end(kKindFields),
                                  [&](const KindFields& r) { return r.kind == record.kind; });
    // The equal count also keeps the loop below within the row's fields.
    if (row == std::end(kKindFields) || row->fields.size() != record.fields.size()) return false;
    for (size_t i = 0; i < record.fields.size(); ++i)
      if (!FieldFits(row->fields[i], record.fields[i])) return false;
    return true;
  }

 private:
  bool FieldFits(Field field, const std::wstring& text) const {
    if (field == Field::kText) return true;
    // Text fields have already passed and may be empty. System calls commonly end a string at its
    // first null, so a name holding one could be checked as one path and used as another.
    if (text.empty() || text.find(L'\0') != std::wstring::npos) return false;
    switch (field) {
      case Field::kPath: return !ChangeReachesFolder(journalKey_, text, false);
      case Field::kCopy: return IsCopy(text);
      case Field::kHash: return IsHash(text);
      case Field::kKey: return FindRegistryRoot(text.substr(0, text.find(L'\\'))) != nullptr;
      case Field::kState:
        // "file " is 5 characters long, so exactly 16 hex digits must follow it.
        return text == kMissingState || text == L"folder" || (text.starts_with(L"file ") && IsHash(text.substr(5)));
      default: return true;
    }
  }

  bool IsCopy(const std::wstring& text) const {
    const std::wstring key = PathKeyOf(text);
    // The direct parent must be the entry's folder, which rules out subfolders; the manifest lies
    // there too but is no copy.
    return ParentPathKey(key) == entryKey_ && PathKeyOf(NameOfPath(text)) != PathKeyOf(kManifestName);
  }

  // The order of declaration matters: journalKey_ is initialised from entryKey_.
  std::wstring entryKey_, journalKey_;
};

// A complete entry notes the state it left each file in; undo compares it
// before it touches the file.
bool EveryFileHasItsState(const JournalEntryInfo& entry) {
  // An entry that was not completed may lack these notes, so it is not refused for that.
  if (!entry.Complete()) return true;
  std::set<std::wstring> noted;
  for (const JournalRecord& record : entry.records)
    if (record.kind == JournalKind::kAfter) noted.insert(PathKeyOf(record.Field(0)));
  return std::all_of(entry.records.begin(), entry.records.end(), [&](const JournalRecord& record) {
    return (record.kind != JournalKind::kFile && record.kind != JournalKind::kNewFile) ||
           noted.contains(PathKeyOf(record.Field(0)));
  });
}

}  // namespace

std::optional<std::wstring> EntryDistrust(const JournalEntryInfo& entry) {
  if (entry.check == ManifestCheck::kBroken) return L"does not match its checksum (it was changed after it was written)";
  if (entry.check == ManifestCheck::kUnsealed) return L"has no checksum (an older version wrote it)";
  const Checker checker(entry);
  for (const JournalRecord& record : entry.records)
    if (!checker.Fits(record)) return L"holds a line that is not of the form the journal writes";
  if (!EveryFileHasItsState(entry)) return L"does not note the state it left each file in";
  return std::nullopt;
}

}  // namespace zv
