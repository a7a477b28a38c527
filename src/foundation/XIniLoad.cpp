#include "foundation/XIniFile.h"

#include <bit>
#include <cstring>

#include "foundation/XIniLineParts.h"
#include "platform/FileSystem.h"

namespace zv {
namespace {

using namespace xini;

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

}  // namespace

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

}  // namespace zv
