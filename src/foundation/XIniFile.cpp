#include "foundation/XIniFile.h"

#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"

namespace zv {
namespace {

TXIniSection NewSection(const std::wstring& name) { return TXIniSection{name, TStringList{std::wstring()}}; }

std::wstring_view NamePart(const std::wstring& line) {
  const size_t eq = line.find(L'=');
  return std::wstring_view(line).substr(0, eq);
}

std::wstring ValuePart(const std::wstring& line) {
  const size_t eq = line.find(L'=');
  return eq == std::wstring::npos ? std::wstring() : line.substr(eq + 1);
}

// Only files whose every line break is a lone LF are written back with LF.
LineBreak DetectLineBreak(const std::wstring& text) {
  if (text.find(L'\r') != std::wstring::npos) return LineBreak::kCrLf;
  return text.find(L'\n') != std::wstring::npos ? LineBreak::kLf : LineBreak::kCrLf;
}

// "[name]trailer" or ";[name]trailer": the name runs from the first '[' to the
// first ']' after it, or to the end of the line.
void SplitHeader(const std::wstring& line, std::wstring& name, std::wstring& trailer) {
  const size_t open = line.find(L'[');
  const size_t close = line.find(L']', open + 1);
  if (close == std::wstring::npos) {
    name = line.substr(open + 1);
    trailer.clear();
  } else {
    name = line.substr(open + 1, close - open - 1);
    trailer = line.substr(close + 1);
  }
}

void AddParsedLine(TXIniDocument& doc, std::wstring_view rawLine) {
  std::wstring line = TrimLeft(rawLine);
  if (line.empty()) return;
  std::wstring name, trailer;
  if (line.starts_with(L";[")) {
    SplitHeader(line, name, trailer);
    doc.Sections.push_back(TXIniSection{CommentedSectionMark + name, TStringList{trailer}});
  } else if (line[0] == L'[') {
    SplitHeader(line, name, trailer);
    doc.Sections.push_back(TXIniSection{name, TStringList{TrimRight(trailer)}});
  } else {
    doc.Sections.back().lines.push_back(TrimRight(line));
  }
}

}  // namespace

void ParseXIniText(TXIniDocument& doc, const std::wstring& text) {
  // CR LF, a lone CR and a lone LF each end a line, so no text is merged or
  // lost whatever the file's line breaks are.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) {
      AddParsedLine(doc, std::wstring_view(text).substr(start));
      break;
    }
    AddParsedLine(doc, std::wstring_view(text).substr(start, end - start));
    start = end + 1;
    if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
  }
}

std::unique_ptr<TXIniDocument> LoadXIni(const std::wstring& fileName) {
  auto doc = std::make_unique<TXIniDocument>();
  doc->FileName = fileName;
  std::string bytes;
  switch (ReadWholeFile(fileName, bytes)) {
    case ReadResult::kMissing: return doc;
    case ReadResult::kUnreadable: return nullptr;
    case ReadResult::kOk: break;
  }
  doc->FileExisted = true;
  size_t markLength = 0;
  doc->Encoding = DetectTextEncoding(bytes, &markLength);
  const std::wstring text = DecodeText(std::string_view(bytes).substr(markLength), doc->Encoding);
  doc->LineBreakStyle = DetectLineBreak(text);
  ParseXIniText(*doc, text);
  return doc;
}

std::unique_ptr<TXIniDocument> OpenXIni(const std::wstring& fileName, bool caseSensitive, bool autoSave) {
  auto doc = LoadXIni(fileName);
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

TXIniDocument::TXIniDocument() { Sections.push_back(NewSection(std::wstring())); }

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
    if (const TStringList* own = SectionLines(CurrentSection)) lines.insert(lines.end(), own->begin() + 1, own->end());
    return;
  }
  if (!IsValidIndex(CurrentSection)) {
    Sections.push_back(NewSection(CurrentSectionName));
    CurrentSection = LastSectionIndex();
  }
  TStringList& own = Sections[static_cast<size_t>(CurrentSection)].lines;
  own.assign(1, std::wstring());
  own.insert(own.end(), lines.begin(), lines.end());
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

int32_t TXIniDocument::FindSection(const std::wstring& name) const {
  for (size_t i = 0; i < Sections.size(); ++i)
    if (NamesEqual(Sections[i].name, name)) return static_cast<int32_t>(i);
  return -1;
}

std::wstring TXIniDocument::GetSectionName(int32_t i) const {
  return IsValidIndex(i) ? Sections[static_cast<size_t>(i)].name : std::wstring();
}

TStringList* TXIniDocument::SectionLines(int32_t i) {
  return IsValidIndex(i) ? &Sections[static_cast<size_t>(i)].lines : nullptr;
}

const TStringList* TXIniDocument::SectionLines(int32_t i) const {
  return IsValidIndex(i) ? &Sections[static_cast<size_t>(i)].lines : nullptr;
}

int32_t TXIniDocument::SectionLineCount(int32_t i) const {
  const TStringList* lines = SectionLines(i);
  return lines ? static_cast<int32_t>(lines->size()) : 0;
}

int32_t TXIniDocument::FindKey(int32_t i, const std::wstring& key) const {
  const TStringList* lines = SectionLines(i);
  if (!lines) return -2;
  const std::wstring lowerKey = CaseSensitive ? std::wstring() : LowerCase(key);
  for (size_t j = 1; j < lines->size(); ++j) {
    const std::wstring_view name = NamePart((*lines)[j]);
    if (CaseSensitive ? name == key : LowerCase(name) == lowerKey) return static_cast<int32_t>(j);
  }
  return -1;
}

uint8_t TXIniDocument::ReadValue(int32_t i, const std::wstring& key, std::wstring& value) const {
  value.clear();
  const int32_t j = FindKey(i, key);
  if (j < 1) return 2;
  value = ValuePart((*SectionLines(i))[static_cast<size_t>(j)]);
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
  return SplitLine(SectionLines(i), j, name, value);
}

void TXIniDocument::WriteValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  if (i < 0) {
    if (CurrentSectionName.empty()) return;
    Sections.push_back(NewSection(CurrentSectionName));
    CurrentSection = i = LastSectionIndex();
  }
  TStringList* lines = SectionLines(i);
  if (!lines) return;
  std::wstring line = key + L"=" + value;
  const int32_t j = FindKey(i, key);
  if (j >= 1)
    (*lines)[static_cast<size_t>(j)] = std::move(line);
  else
    lines->push_back(std::move(line));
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
    Sections.push_back(NewSection(section));
    i = LastSectionIndex();
  }
  WriteValue(i, key, value);
}

void TXIniDocument::AppendValue(int32_t i, const std::wstring& key, const std::wstring& value) {
  TStringList* lines = SectionLines(i);
  if (!lines) return;
  lines->push_back(key + L"=" + value);
  Changed();
}

void TXIniDocument::RenameKey(int32_t i, const std::wstring& key, const std::wstring& newKey) {
  const int32_t j = FindKey(i, key);
  if (j < 1) return;
  std::wstring& line = (*SectionLines(i))[static_cast<size_t>(j)];
  line = newKey + L"=" + ValuePart(line);
  Changed();
}

void TXIniDocument::DeleteKey(int32_t i, const std::wstring& key) {
  if (!IsChangeableIndex(i)) return;
  const int32_t j = FindKey(i, key);
  if (j >= 1) {
    TStringList& lines = Sections[static_cast<size_t>(i)].lines;
    lines.erase(lines.begin() + j);
  }
  Changed();
}

void TXIniDocument::DeleteLine(int32_t i, int32_t j) {
  if (!IsChangeableIndex(i)) return;
  TStringList& lines = Sections[static_cast<size_t>(i)].lines;
  if (j < 0 || static_cast<size_t>(j) >= lines.size()) return;
  if (j == 0)
    lines[0].clear();
  else
    lines.erase(lines.begin() + j);
  Changed();
}

void TXIniDocument::ClearSection(int32_t i) {
  if (!IsChangeableIndex(i)) return;
  Sections[static_cast<size_t>(i)].lines.assign(1, std::wstring());
  Changed();
}

void TXIniDocument::DeleteSection(int32_t i) {
  if (!IsChangeableIndex(i)) return;
  Sections.erase(Sections.begin() + i);
  Changed();
}

void TXIniDocument::RenameSection(int32_t i, const std::wstring& name) {
  if (!IsValidIndex(i)) return;
  Sections[static_cast<size_t>(i)].name = name;
  Changed();
}

void TXIniDocument::AddSection(const std::wstring& name) {
  Sections.push_back(NewSection(name));
  Changed();
}

void TXIniDocument::InsertSection(int32_t i, const std::wstring& name, TStringList lines) {
  if (i < 1 || i > LastSectionIndex() + 1) return;
  if (lines.empty()) lines.emplace_back();
  Sections.insert(Sections.begin() + i, TXIniSection{name, std::move(lines)});
}

std::wstring TXIniDocument::BuildText() const {
  const wchar_t* eol = LineBreakStyle == LineBreak::kLf ? L"\n" : L"\r\n";
  std::wstring text;
  const TStringList& preamble = Sections[0].lines;
  for (size_t j = 1; j < preamble.size(); ++j) text.append(preamble[j]).append(eol);
  if (preamble.size() > 1) text.append(eol);
  for (size_t i = 1; i < Sections.size(); ++i) {
    const TXIniSection& section = Sections[i];
    if (!section.name.empty() && section.name[0] == CommentedSectionMark)
      text.append(L";[").append(section.name, 1).append(L"]");
    else
      text.append(L"[").append(section.name).append(L"]");
    if (section.lines.empty()) text.append(eol);
    for (const std::wstring& line : section.lines) text.append(line).append(eol);
    text.append(eol);
  }
  return text;
}

bool TXIniDocument::Save() {
  Modified = false;
  return WriteFileAtomic(FileName, EncodeText(BuildText(), Encoding));
}

bool TXIniDocument::SaveIfModified() { return Modified ? Save() : false; }

}  // namespace zv
