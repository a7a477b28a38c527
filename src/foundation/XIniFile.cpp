/*
 * Reads and changes an INI document held as ordered sections, each a list of lines with the
 * Trailer at 0 and the body from 1. Callers either pass section indexes, usually from FindSection,
 * or select a section and use the Exchange calls, whose direction Mode sets. Single-line writes
 * build the new text, keep it in text_ and give the section a reference to it. Most changes end in
 * Changed, which marks the document and may save it at once; InsertSection and edits through
 * SectionLines do not. Code that alters section names or order must also keep index_ in step.
 */
#include "foundation/XIniFile.h"

#include <utility>

#include "foundation/TextUtils.h"
#include "foundation/XIniLineParts.h"

namespace zv {

using namespace xini;

// Traced on "filemode = true" with "false": the name part is "filemode ", the old value part "
// true" has one leading blank, and the parts join to "filemode = false". When the old value has no
// leading blanks, the new one goes in exactly as given.
std::wstring WithValue(std::wstring_view line, std::wstring_view value) {
  const std::wstring_view name = NamePart(line);
  const std::wstring_view old = ValuePart(line);
  // An empty value takes no blanks after "=": a line ending in blanks would
  // load back without them.
  const size_t blanks = TrimLeft(value).empty() ? 0 : old.size() - TrimLeft(old).size();
  std::wstring changed(name);
  changed.append(1, L'=').append(old.substr(0, blanks));
  return changed.append(blanks > 0 ? std::wstring_view(TrimLeft(value)) : value);
}

std::wstring WithKeyName(std::wstring_view line, std::wstring_view newName) {
  const std::wstring_view name = NamePart(line);
  const std::wstring_view key = WithoutBlanksAround(name);
  // The pointer difference is the number of blanks before the key. It holds only because `key` is
  // a view into the same characters as `name`.
  std::wstring renamed(name.substr(0, static_cast<size_t>(key.data() - name.data())));
  renamed.append(newName).append(name.substr(static_cast<size_t>(key.data() - name.data()) + key.size()));
  return renamed.append(1, L'=').append(ValuePart(line));
}

uint8_t SplitLine(const TStringList* lines, int32_t j, std::wstring& name, std::wstring& value) {
  name.clear();
  value.clear();
  // Accepts a null list, so the result of SectionLines can be passed straight in even for an
  // invalid index.
  if (!lines || j < 0 || static_cast<size_t>(j) >= lines->size()) return 2;
  const std::wstring& line = (*lines)[static_cast<size_t>(j)];
  const size_t eq = line.find(L'=');
  if (eq == std::wstring::npos) {
    name = line;
    return 1;
  }
  name = line.substr(0, eq);
  value = line.substr(eq + 1);
  return 0;
}

// --- the document ---

TXIniDocument::TXIniDocument() { AppendSection(NewSection(text_, std::wstring())); }

TXIniDocument::~TXIniDocument() {
  if (AutoSave) SaveIfModified();
}

bool TXIniDocument::NamesEqual(const std::wstring& a, const std::wstring& b) const {
  return CaseSensitive ? a == b : SameTextNoCase(a, b);
}

// Call this once, after the change is complete: with AutoSave on it writes the document
// immediately, so a half-made change would reach the file.
void TXIniDocument::Changed() {
  Modified = true;
  if (AutoSave) SaveIfModified();
}

// --- current-section API ---

void TXIniDocument::SelectSection(const std::wstring& name) {
  // The name is kept even when no such section exists; WriteValue needs it to create the section
  // on the first write.
  CurrentSectionName = name;
  CurrentSection = FindSection(name);
}

// An invalid index selects the Preamble. CurrentSectionName is left as it was.
void TXIniDocument::SelectSectionIndex(int32_t i) { CurrentSection = IsValidIndex(i) ? i : 0; }

// One call serves both loading and saving. In WriteMode `value` is stored and returned; in
// ReadMode it is the default for a missing key.
std::wstring TXIniDocument::ExchangeString(const std::wstring& key, const std::wstring& value) {
  if (Mode == WriteMode) {
    WriteValue(CurrentSection, key, value);
    return value;
  }
  std::wstring stored;
  return ReadValue(CurrentSection, key, stored) == ReadStatus::kFound ? stored : value;
}

int32_t TXIniDocument::ExchangeInteger(const std::wstring& key, int32_t value) {
  if (Mode == WriteMode) {
    WriteInteger(CurrentSection, key, value);
    return value;
  }
  int32_t stored = 0;
  // The default applies to a missing key only: a value without leading digits counts as found and
  // gives 0.
  return ReadInteger(CurrentSection, key, stored) == ReadStatus::kFound ? stored : value;
}

bool TXIniDocument::ExchangeBoolean(const std::wstring& key, bool value) {
  if (Mode == WriteMode) {
    WriteBoolean(CurrentSection, key, value);
    return value;
  }
  bool stored = false;
  // Likewise, a key that is present with anything but "1" gives false, not the default.
  return ReadBoolean(CurrentSection, key, stored) == ReadStatus::kFound ? stored : value;
}

// Reading appends the body lines to whatever `lines` already holds; writing replaces the whole
// section with them.
void TXIniDocument::ExchangeSectionLines(TStringList& lines) {
  if (Mode == ReadMode) {
    if (IsValidIndex(CurrentSection)) {
      const TXIniSection& own = sections_[static_cast<size_t>(CurrentSection)];
      for (size_t j = 1; j < own.LineCount(); ++j) lines.push_back(own.Line(j));
    }
    return;
  }
  if (!IsValidIndex(CurrentSection)) {
    AppendSection(NewSection(text_, CurrentSectionName));
    CurrentSection = LastSectionIndex();
  }
  // Starts with one empty line as the Trailer, so that the caller's first line lands at index 1,
  // where the body begins.
  TStringList own{std::wstring()};
  own.insert(own.end(), lines.begin(), lines.end());
  sections_[static_cast<size_t>(CurrentSection)].SetLines(std::move(own));
  Changed();
}

ReadStatus TXIniDocument::ReadCurrentValue(const std::wstring& key, std::wstring& value) const {
  return ReadValue(CurrentSection, key, value);
}

int32_t TXIniDocument::FindCurrentKey(const std::wstring& key) const { return FindKey(CurrentSection, key); }

void TXIniDocument::AppendCurrentValue(const std::wstring& key, const std::wstring& value) {
  AppendValue(CurrentSection, key, value);
}

void TXIniDocument::ClearCurrentSection() { ClearSection(CurrentSection); }

void TXIniDocument::DeleteCurrentKey(const std::wstring& key) { DeleteKey(CurrentSection, key); }

// --- index-based API ---

// Small documents are searched in order; larger ones through an index of
// each name's first section, made at the first search and kept up to date by
// appends (a later section never changes a first one) or remade after any
// other change of names or order.
int32_t TXIniDocument::FindSection(const std::wstring& name) const {
  // The linear search returns the first of several equal names, and the index below is built to
  // give the same answer.
  if (sections_.size() < kIndexedSectionCount) {
    for (size_t i = 0; i < sections_.size(); ++i)
      if (NamesEqual(sections_[i].name, name)) return static_cast<int32_t>(i);
    return -1;
  }
  // CaseSensitive is a public field and can change at any time, so the index remembers the setting
  // it was made with and is rebuilt when they differ.
  if (!index_ || indexCaseSensitive_ != CaseSensitive) {
    index_.emplace();
    indexCaseSensitive_ = CaseSensitive;
    for (size_t i = 0; i < sections_.size(); ++i)
      index_->try_emplace(IndexKey(sections_[i].name, CaseSensitive), static_cast<int32_t>(i));
  }
  // Because try_emplace ignores a key that is already there, sections 2 and 5 of the same name are
  // both found as 2.
  const auto found = index_->find(IndexKey(name, CaseSensitive));
  return found == index_->end() ? -1 : found->second;
}

// Folding case in the key lets an exact hash lookup do the work that NamesEqual does in a small
// document.
std::wstring TXIniDocument::IndexKey(const std::wstring& name, bool caseSensitive) {
  return caseSensitive ? name : LowerCase(name);
}

// Does not mark the document as changed; the calling method does that once its own work is done.
// Growing sections_ may move the sections, so references to them must be taken afterwards.
void TXIniDocument::AppendSection(TXIniSection section) {
  sections_.push_back(std::move(section));
  // Keyed the way the index was made, whatever CaseSensitive is now.
  if (index_) index_->try_emplace(IndexKey(sections_.back().name, indexCaseSensitive_), LastSectionIndex());
}

// Dropping the index is enough, since the next FindSection that needs one makes it again.
void TXIniDocument::SectionsRearranged() { index_.reset(); }

std::wstring TXIniDocument::GetSectionName(int32_t i) const {
  return IsValidIndex(i) ? sections_[static_cast<size_t>(i)].name : std::wstring();
}

// The pointer leads into sections_, so adding, inserting or deleting a section can invalidate it.
// Asking for the list also makes the section hold one string per line; ReadLine and ReadValue
// avoid that cost.
TStringList* TXIniDocument::SectionLines(int32_t i) {
  return IsValidIndex(i) ? &sections_[static_cast<size_t>(i)].Lines() : nullptr;
}

const TStringList* TXIniDocument::SectionLines(int32_t i) const {
  return IsValidIndex(i) ? &sections_[static_cast<size_t>(i)].Lines() : nullptr;
}

int32_t TXIniDocument::SectionLineCount(int32_t i) const {
  return IsValidIndex(i) ? static_cast<int32_t>(sections_[static_cast<size_t>(i)].LineCount()) : 0;
}

int32_t TXIniDocument::FindKey(int32_t i, const std::wstring& key) const {
  if (!IsValidIndex(i)) return -2;
  return sections_[static_cast<size_t>(i)].FindKey(key, CaseSensitive);
}

ReadStatus TXIniDocument::ReadValue(int32_t i, const std::wstring& key, std::wstring& value) const {
  // Cleared before the search, so `value` must not be the same string object as `key`.
  value.clear();
  const int32_t j = FindKey(i, key);
  // Covers both the -1 of a missing key and the -2 of an invalid section.
  if (j < 1) return ReadStatus::kMissing;
  value = sections_[static_cast<size_t>(i)].ValueOf(static_cast<size_t>(j));
  return ReadStatus::kFound;
}

ReadStatus TXIniDocument::ReadSectionValue(const std::wstring& section, const std::wstring& key,
                                           std::wstring& value) const {
  // A section that is not found gives -1, which ReadValue reports as kMissing, so no separate
  // check is needed.
  return ReadValue(FindSection(section), key, value);
}

ReadStatus TXIniDocument::ReadInteger(int32_t i, const std::wstring& key, int32_t& n) const {
  std::wstring value;
  const ReadStatus code = ReadValue(i, key, value);
  // "12px" reads as 12 and "abc" as 0, both with kFound.
  n = code == ReadStatus::kFound ? ParseLeadingInteger(value) : 0;
  return code;
}

ReadStatus TXIniDocument::ReadBoolean(int32_t i, const std::wstring& key, bool& b) const {
  std::wstring value;
  const ReadStatus code = ReadValue(i, key, value);
  // Only the exact text "1" is true; "true" reads as false although the key is found.
  b = value == L"1";
  return code;
}

uint8_t TXIniDocument::ReadLine(int32_t i, int32_t j, std::wstring& name, std::wstring& value) const {
  name.clear();
  value.clear();
  if (!IsValidIndex(i) || j < 0 || j >= SectionLineCount(i)) return 2;
  const std::wstring line = sections_[static_cast<size_t>(i)].Line(static_cast<size_t>(j));
  const size_t eq = line.find(L'=');
  // Without "=" the position is npos, and substr then takes the whole line as the name.
  name = line.substr(0, eq);
  if (eq == line.npos) return 1;
  value = line.substr(eq + 1);
  return 0;
}

void TXIniDocument::WriteValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  // A negative index stands for a selected section that does not exist yet. It is created under
  // CurrentSectionName, and without a name nothing is written.
  if (i < 0) {
    if (CurrentSectionName.empty()) return;
    AppendSection(NewSection(text_, CurrentSectionName));
    // Selecting the new section makes the next write to the current section land here instead of
    // appending another one.
    CurrentSection = i = LastSectionIndex();
  }
  if (!IsValidIndex(i)) return;
  // Taken only after the append above, which may have moved the sections in memory.
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  const int32_t j = FindKey(i, key);
  // Index 0 is the Trailer and never counts as a key. An existing line keeps its place and its
  // spacing; a new key goes to the end of the section.
  if (j >= 1)
    section.SetLine(static_cast<size_t>(j), text_.Keep(WithValue(section.Line(static_cast<size_t>(j)), value)));
  else
    section.AppendLine(text_.Keep(KeyLine(key, value)));
  Changed();
}

void TXIniDocument::WriteInteger(int32_t i, const std::wstring& key, int32_t n) {
  WriteValue(i, key, IntToStr(n));
}

void TXIniDocument::WriteBoolean(int32_t i, const std::wstring& key, bool b) {
  WriteValue(i, key, b ? L"1" : L"0");
}

void TXIniDocument::WriteSectionValue(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& value) {
  int32_t i = FindSection(section);
  if (i < 0) {
    // Appended without its own save: WriteValue below saves once for both.
    AppendSection(NewSection(text_, section));
    // The index is now valid, so WriteValue does not take its own path for creating a section and
    // CurrentSection stays untouched.
    i = LastSectionIndex();
  }
  WriteValue(i, key, value);
}

// Does not look for an existing key, so the same key may occur several times. Lookups stop at the
// first, which leaves a later duplicate visible only to code that walks the lines. An invalid
// index is ignored, not turned into a new section as in WriteValue.
void TXIniDocument::AppendValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  if (!IsValidIndex(i)) return;
  sections_[static_cast<size_t>(i)].AppendLine(text_.Keep(KeyLine(key, value)));
  Changed();
}

void TXIniDocument::RenameKey(int32_t i, const std::wstring& key, const std::wstring& newKey) {
  const int32_t j = FindKey(i, key);
  if (j < 1) return;
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  const size_t line = static_cast<size_t>(j);
  // The line is replaced in place, so its position among the others does not change.
  section.SetLine(line, text_.Keep(WithKeyName(section.Line(line), newKey)));
  Changed();
}

void TXIniDocument::DeleteKey(int32_t i, const std::wstring& key) {
  // IsChangeableIndex starts at 1, which keeps the Preamble out of reach of this and the other
  // deleting and clearing methods.
  if (!IsChangeableIndex(i)) return;
  const int32_t j = FindKey(i, key);
  // Only the first match goes; a duplicate further down is then the one that lookups find.
  if (j >= 1) sections_[static_cast<size_t>(i)].EraseLine(static_cast<size_t>(j));
  Changed();
}

void TXIniDocument::DeleteLine(int32_t i, int32_t j) {
  if (!IsChangeableIndex(i) || j < 0 || j >= SectionLineCount(i)) return;
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  // The Trailer is emptied, not erased: removing entry 0 would move the first body line into its
  // place, where FindKey does not look.
  if (j == 0)
    section.SetLine(0, TLineRef{});
  else
    section.EraseLine(static_cast<size_t>(j));
  Changed();
}

void TXIniDocument::ClearSection(int32_t i) {
  if (!IsChangeableIndex(i)) return;
  // The section itself stays, with its name and position, so indexes remain valid.
  sections_[static_cast<size_t>(i)].Clear();
  Changed();
}

void TXIniDocument::DeleteSection(int32_t i) {
  if (!IsChangeableIndex(i)) return;
  // Later sections move down by one, so an index obtained earlier may now mean a different
  // section.
  sections_.erase(sections_.begin() + i);
  SectionsRearranged();
  Changed();
}

void TXIniDocument::RenameSection(int32_t i, const std::wstring& name) {
  if (!IsValidIndex(i)) return;
  sections_[static_cast<size_t>(i)].name = name;
  // A rename can uncover a duplicate: if sections 2 and 5 are both "A" and 2 is renamed, "A" must
  // now be found at 5, which the old index does not know.
  SectionsRearranged();
  Changed();
}

// Appends even when the name already exists; FindSection keeps returning the earlier section.
void TXIniDocument::AddSection(const std::wstring& name) {
  AppendSection(NewSection(text_, name));
  Changed();
}

void TXIniDocument::InsertSection(int32_t i, const std::wstring& name, TStringList lines) {
  // Index 0 is refused so that the Preamble stays first; one past the last section is allowed and
  // appends.
  if (i < 1 || i > LastSectionIndex() + 1) return;
  // Each section needs an entry 0 for its Trailer, so an empty list receives one empty line.
  if (lines.empty()) lines.emplace_back();
  sections_.insert(sections_.begin() + i, TXIniSection(text_, name, std::move(lines)));
  SectionsRearranged();
}

}  // namespace zv
