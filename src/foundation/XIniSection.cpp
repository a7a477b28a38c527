/*
 * Reads, searches and edits the lines of one section, which are held either as references into the
 * shared text or, once Lines() is called, as a list of decoded strings. Methods that touch a line
 * check list_ first; while it is set, refs_ is empty. Searches in the reference form can go
 * through a hash index built on demand, so edits there must keep that index right or drop it.
 */
#include "foundation/XIniFile.h"

#include "foundation/XIniLineParts.h"

namespace zv {

using namespace xini;

TXIniSection::TXIniSection(const TXIniText& text, std::wstring name, TStringList lines)
    : name(std::move(name)), text_(&text), list_(std::move(lines)) {}

TXIniSection::TXIniSection(const TXIniText& text, std::wstring name, TLineRef trailer)
    : name(std::move(name)), text_(&text), refs_{trailer} {}

std::wstring TXIniSection::Line(size_t j) const { return list_ ? (*list_)[j] : text_->Decode(refs_[j]); }

// The caller may change the list without this class noticing, so the switch drops the index, and
// later searches scan.
TStringList& TXIniSection::Lines() {
  if (!list_) {
    TStringList lines;
    lines.reserve(refs_.size());
    for (const TLineRef line : refs_) lines.push_back(text_->Decode(line));
    list_ = std::move(lines);
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<TLineRef>().swap(refs_);
    ForgetKeys();
  }
  return *list_;
}

// Making the list changes how the lines are held, not what they are.
const TStringList& TXIniSection::Lines() const { return const_cast<TXIniSection*>(this)->Lines(); }

bool TXIniSection::NameMatches(size_t j, std::wstring_view key, bool caseSensitive) const {
  if (list_) return SameName(KeyNameOf(std::wstring_view((*list_)[j])), key, caseSensitive);
  const TLineRef line = refs_[j];
  if (TXIniText::IsWide(line)) return SameName(KeyNameOf(text_->WideOf(line)), key, caseSensitive);
  const std::string_view name = KeyNameOf(text_->BytesOf(line));
  // A plain ASCII name is compared without decoding; other bytes must be decoded first.
  if (IsAscii(name)) return SameName(name, key, caseSensitive);
  return SameName(std::wstring_view(text_->Decode(name)), key, caseSensitive);
}

// Branches as NameMatches does: a name must hash alike as bytes and as wide text, or the lookup
// would miss it.
uint64_t TXIniSection::NameHashOf(TLineRef line, bool caseSensitive) const {
  if (TXIniText::IsWide(line)) return NameHash(KeyNameOf(text_->WideOf(line)), caseSensitive);
  const std::string_view name = KeyNameOf(text_->BytesOf(line));
  if (IsAscii(name)) return NameHash(name, caseSensitive);
  return NameHash(std::wstring_view(text_->Decode(name)), caseSensitive);
}

int32_t TXIniSection::FindKey(std::wstring_view key, bool caseSensitive) const {
  key = WithoutBlanksAround(key);
  // Below kIndexedLineCount lines a scan is used and no index is built.
  if (!list_ && refs_.size() >= kIndexedLineCount) return FindIndexedKey(key, caseSensitive);
  return FindKeyFrom(1, key, caseSensitive);
}

int32_t TXIniSection::FindKeyFrom(size_t first, std::wstring_view key, bool caseSensitive) const {
  // Of duplicate keys the first line wins.
  for (size_t j = first; j < LineCount(); ++j)
    if (NameMatches(j, key, caseSensitive)) return static_cast<int32_t>(j);
  return -1;
}

// The index keeps the first line of each hash of a name part: a name that
// hashes to nothing there is in no line, and the first line that matches is
// never before the one kept for its hash.
int32_t TXIniSection::FindIndexedKey(std::wstring_view key, bool caseSensitive) const {
  // One index serves one case rule; a search with the other rule rebuilds it.
  if (!keys_ || keys_->caseSensitive != caseSensitive) {
    keys_.emplace(KeyIndex{caseSensitive, {}});
    keys_->firstLine.reserve(refs_.size());
    for (size_t j = 1; j < refs_.size(); ++j)
      keys_->firstLine.try_emplace(NameHashOf(refs_[j], caseSensitive), static_cast<uint32_t>(j));
  }
  const auto found = keys_->firstLine.find(NameHash(key, caseSensitive));
  if (found == keys_->firstLine.end()) return -1;
  if (NameMatches(found->second, key, caseSensitive)) return static_cast<int32_t>(found->second);
  return FindKeyFrom(found->second + 1, key, caseSensitive);  // another name of the same hash
}

// The value is cut out before decoding, so the name is never converted.
std::wstring TXIniSection::ValueOf(size_t j) const {
  if (list_) return std::wstring(ValuePart(std::wstring_view((*list_)[j])));
  const TLineRef line = refs_[j];
  if (TXIniText::IsWide(line)) return std::wstring(ValuePart(text_->WideOf(line)));
  return text_->Decode(ValuePart(text_->BytesOf(line)));
}

void TXIniSection::SetLine(size_t j, TLineRef line) {
  if (list_) {
    (*list_)[j] = text_->Decode(line);
    return;
  }
  // The index stays right while the line's hash does.
  if (keys_ && j > 0 && NameHashOf(refs_[j], keys_->caseSensitive) != NameHashOf(line, keys_->caseSensitive))
    ForgetKeys();
  refs_[j] = line;
}

void TXIniSection::AppendLine(TLineRef line) {
  if (list_) {
    list_->push_back(text_->Decode(line));
    return;
  }
  refs_.push_back(line);
  // An earlier line with the same hash keeps its entry, so the index still gives the first.
  if (keys_) keys_->firstLine.try_emplace(NameHashOf(line, keys_->caseSensitive), static_cast<uint32_t>(refs_.size() - 1));
}

void TXIniSection::EraseLine(size_t j) {
  if (list_) {
    list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(j));
    return;
  }
  refs_.erase(refs_.begin() + static_cast<std::ptrdiff_t>(j));
  // Lines after j have moved down by one, so the stored line numbers no longer hold.
  ForgetKeys();
}

void TXIniSection::SetLines(TStringList lines) {
  std::vector<TLineRef>().swap(refs_);
  list_ = std::move(lines);
  ForgetKeys();
}

void TXIniSection::Clear() {
  list_.reset();
  refs_.assign(1, TLineRef{});
  ForgetKeys();
}

}  // namespace zv
