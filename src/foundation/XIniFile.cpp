#include "foundation/XIniFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <utility>

#include "foundation/TextUtils.h"
#include "foundation/XIniLayout.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace zv {
namespace {

template <class Char>
std::basic_string_view<Char> NamePart(std::basic_string_view<Char> line) {
  return line.substr(0, line.find(Char('=')));
}

bool IsBlankUnit(char c) { return static_cast<unsigned char>(c) < 33; }
bool IsBlankUnit(wchar_t c) { return IsBlankChar(c); }

template <class Char>
std::basic_string_view<Char> WithoutBlanksAround(std::basic_string_view<Char> text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlankUnit(text[first])) ++first;
  while (last > first && IsBlankUnit(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The name a program reading the file sees in a line: blanks around it do
// not count ("\tfilemode = true" holds the key filemode), as the Windows
// profile functions, git and Python's configparser read it.
template <class Char>
std::basic_string_view<Char> KeyNameOf(std::basic_string_view<Char> line) {
  return WithoutBlanksAround(NamePart(line));
}

// The text after the first "=", or nothing.
template <class Char>
std::basic_string_view<Char> ValuePart(std::basic_string_view<Char> line) {
  const size_t eq = line.find(Char('='));
  return eq == line.npos ? std::basic_string_view<Char>() : line.substr(eq + 1);
}

std::wstring KeyLine(const std::wstring& key, std::wstring_view value) {
  std::wstring line;
  line.reserve(key.size() + 1 + value.size());
  return line.append(key).append(1, L'=').append(value);
}

// --- names of keys ---

wchar_t Unit(char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }
wchar_t Unit(wchar_t c) { return c; }

// An ASCII byte is the same character in every 8-bit encoding, and no byte
// of a longer character is ASCII, so ASCII names compare as they are.
bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

wchar_t Folded(wchar_t c, bool caseSensitive) { return caseSensitive ? c : CharToLower(c); }

// Characters compared one by one, after lower-casing both when not
// caseSensitive: the rule SameTextNoCase follows.
template <class Name>
bool SameName(Name name, std::wstring_view key, bool caseSensitive) {
  if (name.size() != key.size()) return false;
  for (size_t k = 0; k < key.size(); ++k)
    if (Folded(Unit(name[k]), caseSensitive) != Folded(key[k], caseSensitive)) return false;
  return true;
}

// Names that SameName finds equal hash the same.
template <class Name>
uint64_t NameHash(Name name, bool caseSensitive) {
  uint64_t hash = 14695981039346656037u;
  for (const auto c : name) hash = (hash ^ static_cast<uint32_t>(Folded(Unit(c), caseSensitive))) * 1099511628211u;
  return hash;
}

// --- splitting a text into lines ---

// Text is split into lines on its raw units: the bytes of an 8-bit
// encoding, or wide characters. Every encoding read as bytes keeps bytes
// below 33 for the characters below 33 and nothing else, so the lines and
// their blanks are the same before and after decoding (IsBlankUnit).

template <class Char>
bool IsLineBreak(Char c) {
  return c == Char('\r') || c == Char('\n');
}

// Only files whose every line break is a lone LF are written back with LF.
template <class Char>
LineBreak DetectLineBreak(std::basic_string_view<Char> text) {
  if (text.find(Char('\r')) != text.npos) return LineBreak::kCrLf;
  return text.find(Char('\n')) != text.npos ? LineBreak::kLf : LineBreak::kCrLf;
}

template <class Char>
std::basic_string_view<Char> WithoutTrailingBlanks(std::basic_string_view<Char> text) {
  size_t n = text.size();
  while (n > 0 && IsBlankUnit(text[n - 1])) --n;
  return text.substr(0, n);
}

// The first CR or LF at or after p, or end.
template <class Char>
const Char* FindLineBreak(const Char* p, const Char* end) {
  while (p < end && !IsLineBreak(*p)) ++p;
  return p;
}

// Bytes are looked at eight at a time: a byte of the word that is LF or CR
// becomes zero after the XOR, and the lowest zero byte found by the borrow
// trick is always a true one.
const char* FindLineBreak(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    for (; end - p >= 8; p += 8) {
      uint64_t word = 0;
      std::memcpy(&word, p, 8);
      const uint64_t lf = word ^ (kOnes * '\n');
      const uint64_t cr = word ^ (kOnes * '\r');
      const uint64_t found = (((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs;
      if (found != 0) return p + std::countr_zero(found) / 8;
    }
  }
  while (p < end && !IsLineBreak(*p)) ++p;
  return p;
}

// Calls addLine with every line of `text` that is not blank, its leading
// blanks removed. CR LF, a lone CR and a lone LF each end a line, so no text
// is merged or lost whatever the file's line breaks are.
template <class Char, class AddLine>
void ForEachLine(std::basic_string_view<Char> text, AddLine addLine) {
  const Char* p = text.data();
  const Char* const end = p + text.size();
  while (p < end) {
    const Char* start = p;
    while (start < end && IsBlankUnit(*start) && !IsLineBreak(*start)) ++start;
    const Char* stop = FindLineBreak(start, end);
    if (stop > start) addLine(std::basic_string_view<Char>(start, static_cast<size_t>(stop - start)));
    p = stop;
    if (p < end && *p++ == Char('\r') && p < end && *p == Char('\n')) ++p;
  }
}

// "[name]trailer" or ";[name]trailer" (`commented`): the name runs from the
// first '[' to the first ']' after it, or to the end of the line. The Trailer
// of a commented header keeps its trailing blanks.
TXIniSection ParseHeader(TXIniText& text, std::wstring_view line, bool commented) {
  const size_t open = line.find(L'[');
  const size_t close = line.find(L']', open + 1);
  std::wstring name(line.substr(open + 1, close == line.npos ? close : close - open - 1));
  std::wstring_view trailer = close == line.npos ? std::wstring_view() : line.substr(close + 1);
  if (commented) return TXIniSection(text, CommentedSectionMark + name, text.Keep(trailer));
  return TXIniSection(text, std::move(name), text.Keep(WithoutTrailingBlanks(trailer)));
}

// Header lines are decoded whole (their names are kept as text); body lines
// stay where they are.
std::wstring HeaderText(const TXIniText& text, std::string_view line) { return text.Decode(line); }
std::wstring_view HeaderText(const TXIniText&, std::wstring_view line) { return line; }

// Adds the lines of `units`, a part of the text held, to the sections.
template <class Char>
void ParseLines(TXIniText& text, std::vector<TXIniSection>& sections, std::basic_string_view<Char> units) {
  ForEachLine(units, [&](std::basic_string_view<Char> line) {
    const bool commented = line.size() > 1 && line[0] == Char(';') && line[1] == Char('[');
    if (commented || line[0] == Char('['))
      sections.push_back(ParseHeader(text, HeaderText(text, line), commented));
    else
      sections.back().AppendLine(text.RefOf(WithoutTrailingBlanks(line)));
  });
}

// A section with one empty Trailer.
TXIniSection NewSection(const TXIniText& text, const std::wstring& name) { return TXIniSection(text, name, TLineRef{}); }

// --- the text Save writes ---

// Hands the text Save writes to `out`, piece by piece: Text for the
// document's own pieces (brackets, names), Line for each line as the
// section holds it, Eol for each line break.
template <class Sections, class Out>
void WriteDocumentText(Sections& sections, Out& out) {
  const auto line = [&out](auto&& held) {
    out.Line(held);
    out.Eol();
  };
  auto& preamble = sections[0];
  preamble.VisitLines(1, line);
  if (preamble.LineCount() > 1) out.Eol();
  for (size_t i = 1; i < sections.size(); ++i) {
    auto& section = sections[i];
    const bool commented = !section.name.empty() && section.name[0] == CommentedSectionMark;
    out.Text(commented ? L";[" : L"[");
    out.Text(std::wstring_view(section.name).substr(commented ? 1 : 0));
    out.Text(L"]");
    if (section.LineCount() == 0) out.Eol();
    section.VisitLines(0, line);
    out.Eol();
  }
}

std::wstring_view EolText(LineBreak style) { return style == LineBreak::kLf ? L"\n" : L"\r\n"; }

std::string Encoded(std::wstring_view text, TTextEncoding encoding) {
  std::string bytes;
  AppendEncoded(bytes, text, encoding);
  return bytes;
}

// Text without a mark whose first line starts like one (its blanks were
// removed on loading) would be read back in another encoding; a blank in
// front keeps it what it is, and loading drops that blank again.
bool NeedsBlankInFront(TTextEncoding encoding, std::string_view text) {
  return encoding == teAnsi && DetectTextEncoding(text, nullptr) != teAnsi;
}

class WideOut {
 public:
  WideOut(const TXIniText& text, LineBreak style) : text_(text), eol_(EolText(style)) {}
  void Text(std::wstring_view piece) { out.append(piece); }
  void Line(std::wstring_view line) { out.append(line); }
  void Line(TLineRef line) { out.append(text_.Decode(line)); }
  void Eol() { out.append(eol_); }
  std::wstring out;

 private:
  const TXIniText& text_;
  std::wstring_view eol_;
};

// About how many bytes the text takes: exact for lines held as bytes, one
// or two bytes a character for the rest.
class ByteCount {
 public:
  ByteCount(TTextEncoding encoding, LineBreak style)
      : unitBytes_(encoding == teAnsi || encoding == teUtf8 ? 1 : 2), eolUnits_(EolText(style).size()) {}
  void Text(std::wstring_view piece) { bytes += piece.size() * unitBytes_; }
  void Line(std::wstring_view line) { Text(line); }
  void Line(TLineRef line) { bytes += TXIniText::SizeOf(line) * (TXIniText::IsWide(line) ? unitBytes_ : 1); }
  void Eol() { bytes += eolUnits_ * unitBytes_; }
  size_t bytes = 0;

 private:
  size_t unitBytes_;
  size_t eolUnits_;
};

// Encodes the text into new bytes reserved once. Lines held as bytes in the
// document's encoding are copied as they are. The system's ANSI conversion
// gets the other text in chunks, every other encoding each piece as it
// comes. Pieces are whole lines, names, brackets and line breaks, so no
// chunk ends inside a surrogate pair.
class TextEncoder {
 public:
  TextEncoder(const TXIniText& text, TTextEncoding encoding, LineBreak style, size_t reserve)
      : text_(text),
        encoding_(encoding),
        chunked_(encoding == teAnsi && !kAnsiIsUtf8),
        bytesAsIs_(text.ByteEncoding() == encoding),
        eol_(EolText(style)),
        eolBytes_(Encoded(eol_, encoding)),
        bytes_(EncodingMark(encoding)) {
    bytes_.reserve(bytes_.size() + reserve);
    if (chunked_) chunk_.reserve(2 * kChunkSize);
  }
  void Text(std::wstring_view piece) {
    if (!chunked_) {
      AppendEncoded(bytes_, piece, encoding_);
      return;
    }
    chunk_.append(piece);
    if (chunk_.size() >= kChunkSize) Flush();
  }
  void Line(std::wstring_view line) { Text(line); }
  void Line(TLineRef line) {
    if (TXIniText::IsWide(line)) {
      Text(text_.WideOf(line));
    } else if (bytesAsIs_) {
      Flush();
      bytes_.append(text_.BytesOf(line));
    } else {
      Text(text_.Decode(line));
    }
  }
  void Eol() {
    if (chunked_)
      Text(eol_);
    else
      bytes_.append(eolBytes_);
  }
  std::string Finish() {
    Flush();
    if (NeedsBlankInFront(encoding_, bytes_)) bytes_.insert(0, 1, ' ');
    return std::move(bytes_);
  }

 private:
  static constexpr size_t kChunkSize = 16384;
  void Flush() {
    if (chunk_.empty()) return;
    AppendEncoded(bytes_, chunk_, encoding_);
    chunk_.clear();
  }
  const TXIniText& text_;
  TTextEncoding encoding_;
  bool chunked_;
  bool bytesAsIs_;
  std::wstring_view eol_;
  std::string eolBytes_;
  std::string bytes_;
  std::wstring chunk_;
};

// --- saving over the bytes held ---
//
// The text Save writes is laid over the bytes the document holds, so a save
// needs no second copy of a large file. Lines held as bytes keep their order
// in both, so the stretches of bytes that move towards the start can move
// first, from the start on, and those that move towards the end next, from
// the end on: neither overwrites a stretch that has yet to move. What is not
// moved (names, lines written since, line breaks) is written last, into the
// gaps.

// A stretch of the bytes held: where it is and where it goes, the new place
// counted from the end of the text's mark.
struct Stretch {
  size_t from = 0;
  size_t to = 0;
  size_t size = 0;
};

// Whether `piece` is in `bytes` at `at` (<= bytes.size()); called for every
// line, so kept to a plain loop over its one or two bytes.
bool FollowedBy(std::string_view bytes, size_t at, std::string_view piece) {
  if (bytes.size() - at < piece.size()) return false;
  for (size_t k = 0; k < piece.size(); ++k)
    if (bytes[at + k] != piece[k]) return false;
  return true;
}

// Finds the moves, the size of the new text and its first bytes. Lines are
// merged into one move with the line breaks that follow them when those are
// already the ones written.
class MovePlanner {
 public:
  MovePlanner(const TXIniText& text, TTextEncoding encoding, std::string_view eol)
      : text_(text), encoding_(encoding), eol_(eol) {}
  void Text(std::wstring_view piece) {
    scratch_.clear();
    AppendEncoded(scratch_, piece, encoding_);
    Insert(scratch_);
  }
  void Line(std::wstring_view line) { Text(line); }
  void Line(TLineRef line) {
    if (TXIniText::IsWide(line)) return Text(text_.WideOf(line));
    if (TXIniText::SizeOf(line) == 0) return;
    if (line.pos < movedUpTo_) ordered_ = false;
    Move(line.pos, text_.BytesOf(line));
  }
  void Eol() {
    if (lastWasMoved_ && FollowedBy(text_.Bytes().View(), movedUpTo_, eol_))
      Move(movedUpTo_, eol_);
    else
      Insert(eol_);
  }

  // False when lines held as bytes are not in the order of the text.
  bool Ordered() const { return ordered_; }
  size_t Size() const { return size_; }
  std::string_view Head() const { return head_; }
  const std::vector<Stretch>& Moves() const { return moves_; }

 private:
  void Insert(std::string_view bytes) {
    Look(bytes);
    size_ += bytes.size();
    lastWasMoved_ = false;
  }
  void Move(size_t from, std::string_view bytes) {
    Look(bytes);
    Stretch* last = moves_.empty() ? nullptr : &moves_.back();
    if (last && last->from + last->size == from && last->to + last->size == size_)
      last->size += bytes.size();
    else
      moves_.push_back({from, size_, bytes.size()});
    size_ += bytes.size();
    movedUpTo_ = from + bytes.size();
    lastWasMoved_ = true;
  }
  // The first bytes decide whether the text needs a blank in front.
  void Look(std::string_view bytes) { head_.append(bytes.substr(0, kHeadSize - std::min(kHeadSize, head_.size()))); }

  static constexpr size_t kHeadSize = 4;  // the longest mark
  const TXIniText& text_;
  TTextEncoding encoding_;
  std::string_view eol_;
  std::vector<Stretch> moves_;
  std::string scratch_;
  std::string head_;
  size_t size_ = 0;
  size_t movedUpTo_ = 0;
  bool lastWasMoved_ = false;
  bool ordered_ = true;
};

void ApplyMoves(char* data, const std::vector<Stretch>& moves, size_t start) {
  for (const Stretch& move : moves)
    if (start + move.to < move.from) std::memmove(data + start + move.to, data + move.from, move.size);
  for (auto move = moves.rbegin(); move != moves.rend(); ++move)
    if (start + move->to > move->from) std::memmove(data + start + move->to, data + move->from, move->size);
}

// Writes what was not moved and points each line held as bytes at its new
// place. Line breaks that moved with their lines are written again: they are
// the same bytes.
class GapFiller {
 public:
  GapFiller(TXIniText& text, TTextEncoding encoding, std::string_view eol, size_t start)
      : text_(text), encoding_(encoding), eol_(eol), out_(text.Bytes().data()), at_(start) {}
  void Text(std::wstring_view piece) {
    scratch_.clear();
    AppendEncoded(scratch_, piece, encoding_);
    Put(scratch_);
  }
  void Line(std::wstring_view line) { Text(line); }
  void Line(TLineRef& line) {
    if (TXIniText::IsWide(line)) return Text(text_.WideOf(line));
    line.pos = static_cast<uint32_t>(at_);
    at_ += TXIniText::SizeOf(line);
  }
  void Eol() { Put(eol_); }

 private:
  void Put(std::string_view bytes) {
    std::memcpy(out_ + at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  TXIniText& text_;
  TTextEncoding encoding_;
  std::string_view eol_;
  std::string scratch_;
  char* out_;
  size_t at_;
};

// --- the save that keeps the layout ---

// Collects the lines the save would write, without its blank lines, in the
// units of the text held: a line held as those units is viewed where it is,
// the rest (headers, lines written since) is made.
template <class Char>
class HeldLines {
 public:
  HeldLines(const TXIniText& text, TTextEncoding encoding)
      : text_(text), encoding_(encoding), asIs_(text.ByteEncoding() == encoding) {}
  void Text(std::wstring_view piece) {
    Pending();
    if constexpr (sizeof(Char) == 1)
      AppendEncoded(pending_, piece, encoding_);
    else
      pending_.append(piece.begin(), piece.end());
  }
  void Line(std::wstring_view line) {
    if constexpr (sizeof(Char) == 1) return Text(line);
    else if (!viewing_ && pending_.empty()) View({reinterpret_cast<const Char*>(line.data()), line.size()});
    else Text(line);
  }
  void Line(TLineRef line) {
    if constexpr (sizeof(Char) == 1) {
      if (!TXIniText::IsWide(line) && asIs_) return Units(text_.BytesOf(line));
    } else {
      if (TXIniText::IsWide(line)) return Units(text_.WideOf(line));
    }
    Text(text_.Decode(line));
  }
  void Eol() {
    if (!pending_.empty()) {
      made_.push_back(std::move(pending_));
      lines.push_back(made_.back());
    } else if (viewing_ && !view_.empty()) {
      lines.push_back(view_);
    }
    pending_.clear();
    viewing_ = false;
  }
  std::vector<std::basic_string_view<Char>> lines;

 private:
  void Units(std::basic_string_view<Char> units) {
    if (!viewing_ && pending_.empty()) return View(units);
    Pending();
    pending_.append(units);
  }
  void View(std::basic_string_view<Char> units) {
    view_ = units;
    viewing_ = true;
  }
  // A view begun is continued as made text.
  void Pending() {
    if (viewing_) pending_.append(view_);
    viewing_ = false;
  }
  const TXIniText& text_;
  TTextEncoding encoding_;
  bool asIs_;
  std::basic_string<Char> pending_;
  std::basic_string_view<Char> view_;
  bool viewing_ = false;
  std::deque<std::basic_string<Char>> made_;  // the lines' views point into it
};

template <class Char>
std::basic_string<Char> EolUnits(LineBreak style) {
  const std::wstring_view eol = EolText(style);
  return std::basic_string<Char>(eol.begin(), eol.end());
}

}  // namespace

// --- sections ---

TXIniSection::TXIniSection(const TXIniText& text, std::wstring name, TStringList lines)
    : name(std::move(name)), text_(&text), list_(std::move(lines)) {}

TXIniSection::TXIniSection(const TXIniText& text, std::wstring name, TLineRef trailer)
    : name(std::move(name)), text_(&text), refs_{trailer} {}

std::wstring TXIniSection::Line(size_t j) const { return list_ ? (*list_)[j] : text_->Decode(refs_[j]); }

TStringList& TXIniSection::Lines() {
  if (!list_) {
    TStringList lines;
    lines.reserve(refs_.size());
    for (const TLineRef line : refs_) lines.push_back(text_->Decode(line));
    list_ = std::move(lines);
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
  if (IsAscii(name)) return SameName(name, key, caseSensitive);
  return SameName(std::wstring_view(text_->Decode(name)), key, caseSensitive);
}

uint64_t TXIniSection::NameHashOf(TLineRef line, bool caseSensitive) const {
  if (TXIniText::IsWide(line)) return NameHash(KeyNameOf(text_->WideOf(line)), caseSensitive);
  const std::string_view name = KeyNameOf(text_->BytesOf(line));
  if (IsAscii(name)) return NameHash(name, caseSensitive);
  return NameHash(std::wstring_view(text_->Decode(name)), caseSensitive);
}

int32_t TXIniSection::FindKey(std::wstring_view key, bool caseSensitive) const {
  key = WithoutBlanksAround(key);
  if (!list_ && refs_.size() >= kIndexedLineCount) return FindIndexedKey(key, caseSensitive);
  return FindKeyFrom(1, key, caseSensitive);
}

int32_t TXIniSection::FindKeyFrom(size_t first, std::wstring_view key, bool caseSensitive) const {
  for (size_t j = first; j < LineCount(); ++j)
    if (NameMatches(j, key, caseSensitive)) return static_cast<int32_t>(j);
  return -1;
}

// The index keeps the first line of each hash of a name part: a name that
// hashes to nothing there is in no line, and the first line that matches is
// never before the one kept for its hash.
int32_t TXIniSection::FindIndexedKey(std::wstring_view key, bool caseSensitive) const {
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
  if (keys_) keys_->firstLine.try_emplace(NameHashOf(line, keys_->caseSensitive), static_cast<uint32_t>(refs_.size() - 1));
}

void TXIniSection::EraseLine(size_t j) {
  if (list_) {
    list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(j));
    return;
  }
  refs_.erase(refs_.begin() + static_cast<std::ptrdiff_t>(j));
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

// --- loading ---

void ParseXIniText(TXIniDocument& doc, const std::wstring& text) {
  ParseLines(doc.text_, doc.sections_, doc.text_.AddWide(text));
  doc.SectionsRearranged();
}

void ParseXIniBytes(TXIniDocument& doc, std::string_view bytes) {
  TLargeBuffer copy;
  copy.Append(bytes);
  doc.LoadBytes(std::move(copy));
}

bool TXIniDocument::LoadBytes(TLargeBuffer bytes) {
  size_t markLength = 0;
  const TTextEncoding encoding = DetectTextEncoding(bytes.View(), &markLength);
  if (text_.UseBytesIn(encoding)) {
    if (text_.Bytes().size() + bytes.size() > TXIniText::kMaxUnits) return false;
    std::string_view units = text_.AddBytes(std::move(bytes)).substr(markLength);
    loadedStart_ = static_cast<size_t>(units.data() - text_.Bytes().data());
    loadedUnits_ = units.size();
    LineBreakStyle = DetectLineBreak(units);
    ParseLines(text_, sections_, units);
  } else {
    const std::string_view body = bytes.View().substr(markLength);
    if (IsUtf16(encoding) && body.size() % 2 != 0) oddTail_ = body.back();
    std::wstring decoded = DecodeText(body, encoding);
    if (decoded.size() > TXIniText::kMaxUnits) return false;
    bytes = TLargeBuffer();
    const std::wstring_view units = text_.AddWide(std::move(decoded));
    loadedStart_ = static_cast<size_t>(units.data() - text_.WideOf(TLineRef{}).data());
    loadedUnits_ = units.size();
    LineBreakStyle = DetectLineBreak(units);
    ParseLines(text_, sections_, units);
  }
  Encoding = encoding;
  SectionsRearranged();
  return true;
}

std::unique_ptr<TXIniDocument> LoadXIni(FileSystem& files, const std::wstring& fileName) {
  auto doc = std::make_unique<TXIniDocument>();
  doc->FileName = fileName;
  doc->Files = &files;
  TLargeBuffer bytes;
  switch (files.ReadWholeFileLarge(fileName, bytes)) {
    case ReadResult::kMissing: return doc;
    case ReadResult::kUnreadable: return nullptr;
    case ReadResult::kOk: break;
  }
  doc->FileExisted = true;
  // A text too large to hold is left as unreadable, so it is never overwritten.
  if (!doc->LoadBytes(std::move(bytes))) return nullptr;
  return doc;
}

std::unique_ptr<TXIniDocument> WithOpenFlags(std::unique_ptr<TXIniDocument> doc, bool caseSensitive,
                                             bool autoSave) {
  if (doc) {
    doc->CaseSensitive = caseSensitive;
    doc->AutoSave = autoSave;
  }
  return doc;
}

std::unique_ptr<TXIniDocument> OpenXIni(FileSystem& files, const std::wstring& fileName, bool caseSensitive,
                                        bool autoSave) {
  return WithOpenFlags(LoadXIni(files, fileName), caseSensitive, autoSave);
}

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
  std::wstring renamed(name.substr(0, static_cast<size_t>(key.data() - name.data())));
  renamed.append(newName).append(name.substr(static_cast<size_t>(key.data() - name.data()) + key.size()));
  return renamed.append(1, L'=').append(ValuePart(line));
}

uint8_t SplitLine(const TStringList* lines, int32_t j, std::wstring& name, std::wstring& value) {
  name.clear();
  value.clear();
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

void TXIniDocument::Changed() {
  Modified = true;
  if (AutoSave) SaveIfModified();
}

// --- current-section API ---

void TXIniDocument::SelectSection(const std::wstring& name) {
  CurrentSectionName = name;
  CurrentSection = FindSection(name);
}

void TXIniDocument::SelectSectionIndex(int32_t i) { CurrentSection = IsValidIndex(i) ? i : 0; }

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
  return ReadInteger(CurrentSection, key, stored) == ReadStatus::kFound ? stored : value;
}

bool TXIniDocument::ExchangeBoolean(const std::wstring& key, bool value) {
  if (Mode == WriteMode) {
    WriteBoolean(CurrentSection, key, value);
    return value;
  }
  bool stored = false;
  return ReadBoolean(CurrentSection, key, stored) == ReadStatus::kFound ? stored : value;
}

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
  if (sections_.size() < kIndexedSectionCount) {
    for (size_t i = 0; i < sections_.size(); ++i)
      if (NamesEqual(sections_[i].name, name)) return static_cast<int32_t>(i);
    return -1;
  }
  if (!index_ || indexCaseSensitive_ != CaseSensitive) {
    index_.emplace();
    indexCaseSensitive_ = CaseSensitive;
    for (size_t i = 0; i < sections_.size(); ++i)
      index_->try_emplace(IndexKey(sections_[i].name, CaseSensitive), static_cast<int32_t>(i));
  }
  const auto found = index_->find(IndexKey(name, CaseSensitive));
  return found == index_->end() ? -1 : found->second;
}

std::wstring TXIniDocument::IndexKey(const std::wstring& name, bool caseSensitive) {
  return caseSensitive ? name : LowerCase(name);
}

void TXIniDocument::AppendSection(TXIniSection section) {
  sections_.push_back(std::move(section));
  // Keyed the way the index was made, whatever CaseSensitive is now.
  if (index_) index_->try_emplace(IndexKey(sections_.back().name, indexCaseSensitive_), LastSectionIndex());
}

void TXIniDocument::SectionsRearranged() { index_.reset(); }

std::wstring TXIniDocument::GetSectionName(int32_t i) const {
  return IsValidIndex(i) ? sections_[static_cast<size_t>(i)].name : std::wstring();
}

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
  value.clear();
  const int32_t j = FindKey(i, key);
  if (j < 1) return ReadStatus::kMissing;
  value = sections_[static_cast<size_t>(i)].ValueOf(static_cast<size_t>(j));
  return ReadStatus::kFound;
}

ReadStatus TXIniDocument::ReadSectionValue(const std::wstring& section, const std::wstring& key,
                                           std::wstring& value) const {
  return ReadValue(FindSection(section), key, value);
}

ReadStatus TXIniDocument::ReadInteger(int32_t i, const std::wstring& key, int32_t& n) const {
  std::wstring value;
  const ReadStatus code = ReadValue(i, key, value);
  n = code == ReadStatus::kFound ? ParseLeadingInteger(value) : 0;
  return code;
}

ReadStatus TXIniDocument::ReadBoolean(int32_t i, const std::wstring& key, bool& b) const {
  std::wstring value;
  const ReadStatus code = ReadValue(i, key, value);
  b = value == L"1";
  return code;
}

uint8_t TXIniDocument::ReadLine(int32_t i, int32_t j, std::wstring& name, std::wstring& value) const {
  name.clear();
  value.clear();
  if (!IsValidIndex(i) || j < 0 || j >= SectionLineCount(i)) return 2;
  const std::wstring line = sections_[static_cast<size_t>(i)].Line(static_cast<size_t>(j));
  const size_t eq = line.find(L'=');
  name = line.substr(0, eq);
  if (eq == line.npos) return 1;
  value = line.substr(eq + 1);
  return 0;
}

void TXIniDocument::WriteValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  if (i < 0) {
    if (CurrentSectionName.empty()) return;
    AppendSection(NewSection(text_, CurrentSectionName));
    CurrentSection = i = LastSectionIndex();
  }
  if (!IsValidIndex(i)) return;
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  const int32_t j = FindKey(i, key);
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
    i = LastSectionIndex();
  }
  WriteValue(i, key, value);
}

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
  section.SetLine(line, text_.Keep(WithKeyName(section.Line(line), newKey)));
  Changed();
}

void TXIniDocument::DeleteKey(int32_t i, const std::wstring& key) {
  if (!IsChangeableIndex(i)) return;
  const int32_t j = FindKey(i, key);
  if (j >= 1) sections_[static_cast<size_t>(i)].EraseLine(static_cast<size_t>(j));
  Changed();
}

void TXIniDocument::DeleteLine(int32_t i, int32_t j) {
  if (!IsChangeableIndex(i) || j < 0 || j >= SectionLineCount(i)) return;
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  if (j == 0)
    section.SetLine(0, TLineRef{});
  else
    section.EraseLine(static_cast<size_t>(j));
  Changed();
}

void TXIniDocument::ClearSection(int32_t i) {
  if (!IsChangeableIndex(i)) return;
  sections_[static_cast<size_t>(i)].Clear();
  Changed();
}

void TXIniDocument::DeleteSection(int32_t i) {
  if (!IsChangeableIndex(i)) return;
  sections_.erase(sections_.begin() + i);
  SectionsRearranged();
  Changed();
}

void TXIniDocument::RenameSection(int32_t i, const std::wstring& name) {
  if (!IsValidIndex(i)) return;
  sections_[static_cast<size_t>(i)].name = name;
  SectionsRearranged();
  Changed();
}

void TXIniDocument::AddSection(const std::wstring& name) {
  AppendSection(NewSection(text_, name));
  Changed();
}

void TXIniDocument::InsertSection(int32_t i, const std::wstring& name, TStringList lines) {
  if (i < 1 || i > LastSectionIndex() + 1) return;
  if (lines.empty()) lines.emplace_back();
  sections_.insert(sections_.begin() + i, TXIniSection(text_, name, std::move(lines)));
  SectionsRearranged();
}

std::wstring TXIniDocument::BuildText() const {
  WideOut out(text_, LineBreakStyle);
  WriteDocumentText(sections_, out);
  return std::move(out.out);
}

std::string TXIniDocument::EncodedText() const {
  ByteCount count(Encoding, LineBreakStyle);
  WriteDocumentText(sections_, count);
  TextEncoder out(text_, Encoding, LineBreakStyle, count.bytes);
  WriteDocumentText(sections_, out);
  std::string bytes = out.Finish();
  if (oddTail_ && IsUtf16(Encoding)) bytes.push_back(*oddTail_);
  return bytes;
}

bool TXIniDocument::RewriteBytes() {
  if (!text_.UseBytesIn(Encoding)) return false;
  const std::string eol = Encoded(EolText(LineBreakStyle), Encoding);
  MovePlanner plan(text_, Encoding, eol);
  WriteDocumentText(std::as_const(sections_), plan);
  const std::string_view mark = NeedsBlankInFront(Encoding, plan.Head()) ? " " : EncodingMark(Encoding);
  const size_t size = mark.size() + plan.Size();
  if (!plan.Ordered() || size > TXIniText::kMaxUnits) return false;
  TLargeBuffer& bytes = text_.Bytes();
  if (bytes.size() < size) bytes.Resize(size);
  ApplyMoves(bytes.data(), plan.Moves(), mark.size());
  std::copy(mark.begin(), mark.end(), bytes.data());
  GapFiller filler(text_, Encoding, eol, mark.size());
  WriteDocumentText(sections_, filler);
  bytes.Resize(size);
  return true;
}

std::string_view TXIniDocument::SavedBytes() {
  if (RewriteBytes()) return text_.Bytes().View();
  savedCopy_ = EncodedText();
  return savedCopy_;
}

bool TXIniDocument::CanKeepLayout() const {
  return KeepLayout && FileExisted && !normalisedOnDisk_;
}

bool TXIniDocument::WriteChangedText(std::string_view bytes, bool changed) {
  if (!changed) return true;
  return Files && Files->WriteFileAtomic(FileName, bytes);
}

size_t TXIniDocument::HeldLineCount() const {
  size_t count = 0;
  for (const TXIniSection& section : sections_) count += section.LineCount();
  return count;
}

// Lines held as bytes are the bytes of the text loaded (only the
// normalising save moves them), so equal lines cost no decoding.
bool TXIniDocument::SaveKeepingLayout() {
  if (text_.UseBytesIn(Encoding)) {
    const std::string_view mark = EncodingMark(Encoding);
    const std::string_view base = keptBytes_ ? std::string_view(*keptBytes_).substr(mark.size())
                                             : text_.Bytes().View().substr(loadedStart_, loadedUnits_);
    HeldLines<char> now(text_, Encoding);
    now.lines.reserve(HeldLineCount());
    WriteDocumentText(std::as_const(sections_), now);
    std::string bytes = KeptLayoutText(base, now.lines, std::string_view(EolUnits<char>(kNewFileLineBreak)), mark);
    const bool changed = std::string_view(bytes).substr(mark.size()) != base;
    if (!WriteChangedText(bytes, changed)) return false;
    keptBytes_ = std::move(bytes);
    return true;
  }
  const std::wstring_view base =
      keptWide_ ? std::wstring_view(*keptWide_) : text_.WideOf(TLineRef{static_cast<uint32_t>(loadedStart_),
                                                                          static_cast<uint32_t>(loadedUnits_)});
  HeldLines<wchar_t> now(text_, Encoding);
  now.lines.reserve(HeldLineCount());
  WriteDocumentText(std::as_const(sections_), now);
  std::wstring text = KeptLayoutText(base, now.lines, std::wstring_view(EolUnits<wchar_t>(kNewFileLineBreak)));
  const bool changed = text != base;
  std::string bytes(EncodingMark(Encoding));
  if (changed) AppendEncoded(bytes, text, Encoding);
  if (oddTail_ && IsUtf16(Encoding)) bytes.push_back(*oddTail_);
  if (!WriteChangedText(bytes, changed)) return false;
  keptWide_ = std::move(text);
  return true;
}

bool TXIniDocument::Save() {
  Modified = false;
  if (CanKeepLayout()) return SaveKeepingLayout();
  normalisedOnDisk_ = true;
  const bool written = Files && Files->WriteFileAtomic(FileName, SavedBytes());
  std::string().swap(savedCopy_);
  return written;
}

bool TXIniDocument::SaveIfModified() { return Modified ? Save() : false; }

}  // namespace zv
