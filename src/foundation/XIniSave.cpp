#include "foundation/XIniFile.h"

#include <cstring>
#include <deque>
#include <utility>

#include "foundation/TextUtils.h"
#include "foundation/XIniLayout.h"
#include "foundation/XIniLineParts.h"

namespace zv {
namespace {

using namespace xini;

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
