#include "foundation/XIniFile.h"

#include <bit>
#include <cstring>

#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace zv {
namespace {

// A section with one empty Trailer.
TXIniSection NewSection(const std::wstring& name) {
  return TXIniSection(name, std::vector<std::wstring_view>{std::wstring_view()});
}

std::wstring_view NamePart(std::wstring_view line) { return line.substr(0, line.find(L'=')); }

std::wstring ValuePart(std::wstring_view line) {
  const size_t eq = line.find(L'=');
  return eq == std::wstring_view::npos ? std::wstring() : std::wstring(line.substr(eq + 1));
}

std::wstring KeyLine(const std::wstring& key, std::wstring_view value) {
  std::wstring line;
  line.reserve(key.size() + 1 + value.size());
  return line.append(key).append(1, L'=').append(value);
}

// Text is split into lines on its raw units: the bytes of an 8-bit
// encoding, or wide characters. Every encoding read as bytes keeps bytes
// below 33 for the characters below 33 and nothing else, so the lines and
// their blanks are the same before and after decoding.
bool IsBlankUnit(char c) { return static_cast<unsigned char>(c) < 33; }
bool IsBlankUnit(wchar_t c) { return IsBlankChar(c); }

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
TXIniSection ParseHeader(std::wstring_view line, bool commented) {
  const size_t open = line.find(L'[');
  const size_t close = line.find(L']', open + 1);
  std::wstring name(line.substr(open + 1, close == line.npos ? close : close - open - 1));
  std::wstring_view trailer = close == line.npos ? std::wstring_view() : line.substr(close + 1);
  if (commented) return TXIniSection(CommentedSectionMark + name, std::vector{trailer});
  return TXIniSection(std::move(name), std::vector{WithoutTrailingBlanks(trailer)});
}

// Hands the text Save writes to out.Append, piece by piece.
template <class Out>
void WriteDocumentText(const TXIniDocument& doc, Out& out) {
  const std::wstring_view eol = doc.LineBreakStyle == LineBreak::kLf ? L"\n" : L"\r\n";
  const std::vector<TXIniSection>& sections = doc.Sections();
  const TXIniSection& preamble = sections[0];
  for (size_t j = 1; j < preamble.LineCount(); ++j) out.AppendLine(preamble.Line(j), eol);
  if (preamble.LineCount() > 1) out.Append(eol);
  for (size_t i = 1; i < sections.size(); ++i) {
    const TXIniSection& section = sections[i];
    const bool commented = !section.name.empty() && section.name[0] == CommentedSectionMark;
    out.Append(commented ? L";[" : L"[");
    out.Append(std::wstring_view(section.name).substr(commented ? 1 : 0));
    out.Append(L"]");
    if (section.LineCount() == 0) out.Append(eol);
    for (size_t j = 0; j < section.LineCount(); ++j) out.AppendLine(section.Line(j), eol);
    out.Append(eol);
  }
}

struct WideText {
  std::wstring text;
  void Append(std::wstring_view piece) { text.append(piece); }
  void AppendLine(std::wstring_view line, std::wstring_view eol) { text.append(line).append(eol); }
};

struct TextSize {
  size_t units = 0;
  void Append(std::wstring_view piece) { units += piece.size(); }
  void AppendLine(std::wstring_view line, std::wstring_view eol) { units += line.size() + eol.size(); }
};

// Encodes the text Save writes into its bytes. The bytes are reserved for
// the whole text at once; the system's ANSI conversion gets chunks of it,
// every other encoding each piece as it comes. Pieces are whole lines,
// names, brackets and line breaks, so no chunk ends inside a surrogate pair.
class TextEncoder {
 public:
  TextEncoder(TTextEncoding encoding, size_t units)
      : encoding_(encoding), chunked_(encoding == teAnsi && !kAnsiIsUtf8), bytes_(EncodingMark(encoding)) {
    const bool wide = encoding != teAnsi && encoding != teUtf8;
    bytes_.reserve(bytes_.size() + units * (wide ? 2 : 1));
    if (chunked_) chunk_.reserve(2 * kChunkSize);
  }
  void Append(std::wstring_view piece) {
    if (!chunked_) {
      AppendEncoded(bytes_, piece, encoding_);
      return;
    }
    chunk_.append(piece);
    if (chunk_.size() >= kChunkSize) Flush();
  }
  // A line and its line break, whose bytes are the same every time.
  void AppendLine(std::wstring_view line, std::wstring_view eol) {
    Append(line);
    if (chunked_) {
      Append(eol);
      return;
    }
    if (eolBytes_.empty()) AppendEncoded(eolBytes_, eol, encoding_);
    bytes_.append(eolBytes_);
  }
  std::string Finish() {
    Flush();
    return std::move(bytes_);
  }

 private:
  static constexpr size_t kChunkSize = 16384;
  void Flush() {
    AppendEncoded(bytes_, chunk_, encoding_);
    chunk_.clear();
  }
  TTextEncoding encoding_;
  bool chunked_;
  std::string bytes_;
  std::wstring chunk_;
  std::string eolBytes_;
};

// Adds the lines of `text` to the sections; `decode` turns a line of raw
// units into a view of the decoded line that the document keeps.
template <class Char, class Decode>
void ParseLines(std::vector<TXIniSection>& sections, std::basic_string_view<Char> text, Decode decode) {
  ForEachLine(text, [&](std::basic_string_view<Char> line) {
    const bool commented = line.size() > 1 && line[0] == Char(';') && line[1] == Char('[');
    if (commented || line[0] == Char('['))
      sections.push_back(ParseHeader(decode(line), commented));
    else
      sections.back().AppendLine(decode(WithoutTrailingBlanks(line)));
  });
}

// The decoded lines of an 8-bit text go one after the other into one
// buffer; no line decodes to more units than it has bytes.
template <class DecodeInto>
void ParseBytes(std::vector<TXIniSection>& sections, std::string_view bytes, wchar_t* buffer, DecodeInto decodeInto) {
  ParseLines(sections, bytes, [&buffer, decodeInto](std::string_view line) {
    const wchar_t* start = buffer;
    buffer += decodeInto(line, buffer);
    return std::wstring_view(start, static_cast<size_t>(buffer - start));
  });
}

}  // namespace

// --- sections ---

TXIniSection::TXIniSection(std::wstring name, TStringList lines) : name(std::move(name)), list_(std::move(lines)) {}

TXIniSection::TXIniSection(std::wstring name, std::vector<std::wstring_view> lines)
    : name(std::move(name)), views_(std::move(lines)) {}

TStringList& TXIniSection::Lines() {
  if (!list_) {
    list_.emplace(views_.begin(), views_.end());
    views_ = {};
  }
  return *list_;
}

// Making the list changes how the lines are held, not what they are.
const TStringList& TXIniSection::Lines() const { return const_cast<TXIniSection*>(this)->Lines(); }

void TXIniSection::SetLine(size_t j, std::wstring_view kept) {
  if (list_)
    (*list_)[j] = kept;
  else
    views_[j] = kept;
}

void TXIniSection::AppendLine(std::wstring_view kept) {
  if (list_)
    list_->emplace_back(kept);
  else
    views_.push_back(kept);
}

void TXIniSection::EraseLine(size_t j) {
  if (list_)
    list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(j));
  else
    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(j));
}

void TXIniSection::SetLines(TStringList lines) {
  views_ = {};
  list_ = std::move(lines);
}

void TXIniSection::Clear() {
  list_.reset();
  views_.assign(1, std::wstring_view());
}

// --- loading ---

// Both parse into the document's own list of sections and then tell it the
// list changed.
void ParseXIniText(TXIniDocument& doc, const std::wstring& text) {
  ParseLines(doc.sections_, doc.KeepText(text), [](std::wstring_view line) { return line; });
  doc.SectionsRearranged();
}

void ParseXIniBytes(TXIniDocument& doc, std::string_view bytes) {
  size_t markLength = 0;
  doc.Encoding = DetectTextEncoding(bytes, &markLength);
  bytes.remove_prefix(markLength);
  if (doc.Encoding == teAnsi || doc.Encoding == teUtf8) {
    bytes = bytes.substr(0, bytes.find('\0'));  // the text ends at its first NUL
    doc.LineBreakStyle = DetectLineBreak(bytes);
    using DecodeInto = size_t (*)(std::string_view, wchar_t*);
    const DecodeInto decode = doc.Encoding == teUtf8 ? DecodeInto(Utf8ToWide) : DecodeInto(AnsiToWide);
    ParseBytes(doc.sections_, bytes, doc.KeepBuffer(bytes.size()), decode);
  } else {
    const std::wstring_view text = doc.KeepText(DecodeText(bytes, doc.Encoding));
    doc.LineBreakStyle = DetectLineBreak(text);
    ParseLines(doc.sections_, text, [](std::wstring_view line) { return line; });
  }
  doc.SectionsRearranged();
}

std::unique_ptr<TXIniDocument> LoadXIni(FileSystem& files, const std::wstring& fileName) {
  auto doc = std::make_unique<TXIniDocument>();
  doc->FileName = fileName;
  doc->Files = &files;
  std::string bytes;
  switch (files.ReadWholeFile(fileName, bytes)) {
    case ReadResult::kMissing: return doc;
    case ReadResult::kUnreadable: return nullptr;
    case ReadResult::kOk: break;
  }
  doc->FileExisted = true;
  ParseXIniBytes(*doc, bytes);
  return doc;
}

std::unique_ptr<TXIniDocument> OpenXIni(FileSystem& files, const std::wstring& fileName, bool caseSensitive,
                                        bool autoSave) {
  auto doc = LoadXIni(files, fileName);
  if (doc) {
    doc->CaseSensitive = caseSensitive;
    doc->AutoSave = autoSave;
  }
  return doc;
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

TXIniDocument::TXIniDocument() { AppendSection(NewSection(std::wstring())); }

TXIniDocument::~TXIniDocument() {
  if (AutoSave) SaveIfModified();
}

std::wstring_view TXIniDocument::KeepText(std::wstring text) { return texts_.emplace_back(std::move(text)); }

wchar_t* TXIniDocument::KeepBuffer(size_t units) {
  return buffers_.emplace_back(std::make_unique_for_overwrite<wchar_t[]>(units)).get();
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
  return ReadValue(CurrentSection, key, stored) == 0 ? stored : value;
}

int32_t TXIniDocument::ExchangeInteger(const std::wstring& key, int32_t value) {
  if (Mode == WriteMode) {
    WriteInteger(CurrentSection, key, value);
    return value;
  }
  int32_t stored = 0;
  return ReadInteger(CurrentSection, key, stored) == 0 ? stored : value;
}

bool TXIniDocument::ExchangeBoolean(const std::wstring& key, bool value) {
  if (Mode == WriteMode) {
    WriteBoolean(CurrentSection, key, value);
    return value;
  }
  bool stored = false;
  return ReadBoolean(CurrentSection, key, stored) == 0 ? stored : value;
}

void TXIniDocument::ExchangeSectionLines(TStringList& lines) {
  if (Mode == ReadMode) {
    if (IsValidIndex(CurrentSection)) {
      const TXIniSection& own = sections_[static_cast<size_t>(CurrentSection)];
      for (size_t j = 1; j < own.LineCount(); ++j) lines.emplace_back(own.Line(j));
    }
    return;
  }
  if (!IsValidIndex(CurrentSection)) {
    AppendSection(NewSection(CurrentSectionName));
    CurrentSection = LastSectionIndex();
  }
  TStringList own{std::wstring()};
  own.insert(own.end(), lines.begin(), lines.end());
  sections_[static_cast<size_t>(CurrentSection)].SetLines(std::move(own));
  Changed();
}

uint8_t TXIniDocument::ReadCurrentValue(const std::wstring& key, std::wstring& value) const {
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
  const TXIniSection& section = sections_[static_cast<size_t>(i)];
  for (size_t j = 1; j < section.LineCount(); ++j) {
    const std::wstring_view name = NamePart(section.Line(j));
    if (CaseSensitive ? name == key : SameTextNoCase(name, key)) return static_cast<int32_t>(j);
  }
  return -1;
}

uint8_t TXIniDocument::ReadValue(int32_t i, const std::wstring& key, std::wstring& value) const {
  value.clear();
  const int32_t j = FindKey(i, key);
  if (j < 1) return 2;
  value = ValuePart(sections_[static_cast<size_t>(i)].Line(static_cast<size_t>(j)));
  return 0;
}

uint8_t TXIniDocument::ReadSectionValue(const std::wstring& section, const std::wstring& key,
                                        std::wstring& value) const {
  return ReadValue(FindSection(section), key, value);
}

uint8_t TXIniDocument::ReadInteger(int32_t i, const std::wstring& key, int32_t& n) const {
  std::wstring value;
  const uint8_t code = ReadValue(i, key, value);
  n = code == 0 ? ParseLeadingInteger(value) : 0;
  return code;
}

uint8_t TXIniDocument::ReadBoolean(int32_t i, const std::wstring& key, bool& b) const {
  std::wstring value;
  const uint8_t code = ReadValue(i, key, value);
  b = value == L"1";
  return code;
}

uint8_t TXIniDocument::ReadLine(int32_t i, int32_t j, std::wstring& name, std::wstring& value) const {
  name.clear();
  value.clear();
  if (!IsValidIndex(i) || j < 0 || j >= SectionLineCount(i)) return 2;
  const std::wstring_view line = sections_[static_cast<size_t>(i)].Line(static_cast<size_t>(j));
  const size_t eq = line.find(L'=');
  name = line.substr(0, eq);
  if (eq == line.npos) return 1;
  value = line.substr(eq + 1);
  return 0;
}

void TXIniDocument::WriteValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  if (i < 0) {
    if (CurrentSectionName.empty()) return;
    AppendSection(NewSection(CurrentSectionName));
    CurrentSection = i = LastSectionIndex();
  }
  if (!IsValidIndex(i)) return;
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  const std::wstring_view line = KeepText(KeyLine(key, value));
  const int32_t j = FindKey(i, key);
  if (j >= 1)
    section.SetLine(static_cast<size_t>(j), line);
  else
    section.AppendLine(line);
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
    AppendSection(NewSection(section));
    i = LastSectionIndex();
  }
  WriteValue(i, key, value);
}

void TXIniDocument::AppendValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  if (!IsValidIndex(i)) return;
  sections_[static_cast<size_t>(i)].AppendLine(KeepText(KeyLine(key, value)));
  Changed();
}

void TXIniDocument::RenameKey(int32_t i, const std::wstring& key, const std::wstring& newKey) {
  const int32_t j = FindKey(i, key);
  if (j < 1) return;
  TXIniSection& section = sections_[static_cast<size_t>(i)];
  const size_t line = static_cast<size_t>(j);
  section.SetLine(line, KeepText(KeyLine(newKey, ValuePart(section.Line(line)))));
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
    section.SetLine(0, std::wstring_view());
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
  AppendSection(NewSection(name));
  Changed();
}

void TXIniDocument::InsertSection(int32_t i, const std::wstring& name, TStringList lines) {
  if (i < 1 || i > LastSectionIndex() + 1) return;
  if (lines.empty()) lines.emplace_back();
  sections_.insert(sections_.begin() + i, TXIniSection(name, std::move(lines)));
  SectionsRearranged();
}

std::wstring TXIniDocument::BuildText() const {
  WideText out;
  WriteDocumentText(*this, out);
  return std::move(out.text);
}

std::string TXIniDocument::EncodedText() const {
  TextSize size;
  WriteDocumentText(*this, size);
  TextEncoder out(Encoding, size.units);
  WriteDocumentText(*this, out);
  std::string bytes = out.Finish();
  // Text without a mark whose first line starts like one (its blanks were
  // removed on loading) would be read back in another encoding; a blank in
  // front keeps it what it is, and loading drops that blank again.
  if (Encoding == teAnsi && DetectTextEncoding(bytes, nullptr) != teAnsi) bytes.insert(0, 1, ' ');
  return bytes;
}

bool TXIniDocument::Save() {
  Modified = false;
  return Files && Files->WriteFileAtomic(FileName, EncodedText());
}

bool TXIniDocument::SaveIfModified() { return Modified ? Save() : false; }

}  // namespace zv
