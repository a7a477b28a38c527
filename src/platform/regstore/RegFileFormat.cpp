/*
 * Converts registry contents between the text of a .reg file and a RegHive. Reading decodes the
 * bytes, splits them into lines and lets Parser apply them in order: a key line selects the key
 * that the value lines after it change. Writing walks the tree under each root and picks quoted
 * text, a dword or a hex list for each value. The functions for a single value line go through the
 * same parser and formatter, so a line and a file share one syntax.
 */
#include "platform/regstore/RegFileFormat.h"

#include <vector>

#include "platform/RegistryService.h"
#include "platform/Text.h"

namespace zv {
namespace {

constexpr std::wstring_view kNewLine = L"\r\n";
// Where a line of hex data is broken, as regedit breaks it.
constexpr size_t kWrapColumn = 76;
constexpr size_t npos = std::wstring_view::npos;

// `prefix` is lower case; only A to Z are folded, as regedit reads these.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && SameTextNoCase(text.substr(0, prefix.size()), prefix, AsciiCharToLower);
}

// The whole of `text` must be 1 to `maxDigits` hexadecimal digits.
bool ParseHexField(std::wstring_view text, size_t maxDigits, uint32_t& value) {
  // The callers pass at most 8 digits, which is what fits in 32 bits; a longer field would shift
  // its leading digits out unnoticed.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (const wchar_t c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return true;
}

// Reads "01,ff" as two bytes. An empty list is valid and gives no bytes, but an empty field is
// not, so "01," fails at the field after its comma.
bool ParseByteList(std::wstring_view list, std::string& bytes) {
  bytes.clear();
  list = TrimBlanks(list);
  if (list.empty()) return true;
  for (size_t start = 0;;) {
    size_t end = list.find(L',', start);
    if (end == npos) end = list.size();
    uint32_t byte = 0;
    if (!ParseHexField(TrimBlanks(list.substr(start, end - start)), 2, byte)) return false;
    bytes.push_back(static_cast<char>(byte));
    if (end == list.size()) return true;
    start = end + 1;
  }
}

// Reads the quoted text that starts at text[pos]; "\\" and "\"" are escapes.
// Returns the position after the closing quote, or npos.
size_t ReadQuoted(std::wstring_view text, size_t pos, std::wstring& out) {
  out.clear();
  for (size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] == L'"') return i + 1;
    // Skips the backslash of an escape so that the character after it is taken literally. A
    // backslash before any other character is kept as it stands.
    if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'\\' || text[i + 1] == L'"')) ++i;
    out.push_back(text[i]);
  }
  return npos;
}

bool ParseData(std::wstring_view data, RegistryValue& value) {
  if (!data.empty() && data[0] == L'"') {
    std::wstring text;
    // The closing quote must be the last character. This one comparison refuses trailing text and,
    // because npos differs from the size too, a missing quote.
    if (ReadQuoted(data, 0, text) != data.size()) return false;
    value = StringValue(text);
    return true;
  }
  uint32_t number = 0;
  if (StartsWithNoCase(data, L"dword:")) {
    if (!ParseHexField(data.substr(6), 8, number)) return false;
    value = DwordValue(number);
    return true;
  }
  std::wstring_view list;
  value.type = kRegBinary;
  if (StartsWithNoCase(data, L"hex:")) {
    list = data.substr(4);
  } else if (StartsWithNoCase(data, L"hex(")) {
    // For "hex(2):41,00" `close` is 5, so the type is read from "2" and the list starts at 7.
    const size_t close = data.find(L"):");
    if (close == npos || !ParseHexField(data.substr(4, close - 4), 8, value.type)) return false;
    list = data.substr(close + 2);
  } else {
    return false;
  }
  return ParseByteList(list, value.data);
}

// The views point into `text`, which must outlive them. There is at least one line, even for empty
// text, and a final newline yields one more empty line.
std::vector<std::wstring_view> SplitLines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == npos) end = text.size();
    std::wstring_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Tells the encoding by the byte order mark: FF FE means UTF-16, the form FormatRegFile writes.
// Anything else is read as UTF-8, with its mark dropped if it has one.
std::wstring DecodeFileText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return Utf16ToWide(bytes.substr(2));
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return Utf8ToWide(bytes);
}

// Works through the lines once, front to back. `next_` is the first line not yet consumed; it is
// also advanced by JoinContinuations, so Run goes on after a wrapped value and not inside it.
class Parser {
 public:
  Parser(std::wstring_view text, RegHive& hive) : lines_(SplitLines(text)), hive_(hive) {}

  // A file with nothing in it is an empty registry.
  bool Run() {
    if (IsEmpty()) return true;
    if (!ReadHeader()) return false;
    while (next_ < lines_.size())
      if (!ParseLine(TrimBlanks(lines_[next_++]))) return false;
    return true;
  }

 private:
  bool IsEmpty() const {
    for (const auto line : lines_)
      if (!TrimBlanks(line).empty()) return false;
    return true;
  }

  // The search for the header has no bounds check: it relies on Run having ruled out, through
  // IsEmpty, that all lines are blank.
  bool ReadHeader() {
    while (TrimBlanks(lines_[next_]).empty()) ++next_;
    return TrimBlanks(lines_[next_++]) == kRegFileHeader;
  }

  // Expects a trimmed line and decides by its first character. False for an unknown line stops the
  // whole parse.
  bool ParseLine(std::wstring_view line) {
    if (line.empty() || line[0] == L';') return true;
    if (line[0] == L'[') return ParseKeyLine(line);
    if (line[0] == L'"' || line[0] == L'@') return ParseValueLine(line);
    return false;
  }

  bool ParseKeyLine(std::wstring_view line) {
    if (line.size() < 2 || line.back() != L']') return false;
    std::wstring_view path = line.substr(1, line.size() - 2);
    const bool remove = !path.empty() && path[0] == L'-';
    if (remove) path.remove_prefix(1);
    const size_t sep = path.find(L'\\');
    const RegistryRootName* root = FindRegistryRoot(path.substr(0, sep));
    std::vector<std::wstring> names;
    if (!root || !SplitKeyPath(sep == npos ? std::wstring_view() : path.substr(sep + 1), names)) return false;
    // Each key line starts again from its root, whatever key was current before.
    key_ = hive_.Root(root->key);
    return remove ? RemoveKey(names) : EnterKey(names);
  }

  // A key deeper than Windows allows makes the file one we do not rewrite.
  bool EnterKey(const std::vector<std::wstring>& names) {
    if (names.size() > kMaxKeyDepth) return false;
    for (const auto& name : names) {
      if (!IsValidKeyName(name)) return false;
      key_ = key_->AddSubKey(name);
    }
    return true;
  }

  // "[-key]" deletes the key; values may not follow it.
  bool RemoveKey(const std::vector<std::wstring>& names) {
    // A root itself cannot be deleted.
    if (names.empty()) return false;
    // Walks to the parent of the key to delete. When a key on the way does not exist there is
    // nothing to delete, and that counts as success.
    for (size_t i = 0; key_ && i + 1 < names.size(); ++i) key_ = key_->FindSubKey(names[i]);
    if (key_) key_->RemoveSubKey(names.back());
    key_ = nullptr;
    return true;
  }

  // "@" stands for the value with the empty name. A value line is refused while no key is current:
  // before the first key line or after a deletion.
  bool ParseValueLine(std::wstring_view line) {
    std::wstring name;
    const size_t afterName = line[0] == L'@' ? 1 : ReadQuoted(line, 0, name);
    if (!key_ || afterName == npos || !IsValidValueName(name)) return false;
    const std::wstring_view rest = TrimBlanks(line.substr(afterName));
    if (rest.empty() || rest[0] != L'=') return false;
    const std::wstring data = JoinContinuations(TrimBlanks(rest.substr(1)));
    // A bare - deletes the value. The text value "-" still has its quotes in `data` at this point,
    // so the two cannot be confused.
    if (data == L"-") {
      key_->RemoveValue(name);
      return true;
    }
    RegistryValue value;
    if (!ParseData(data, value)) return false;
    key_->SetValue(name, std::move(value));
    return true;
  }

  // Hex data goes on over the following lines while a line ends with "\".
  std::wstring JoinContinuations(std::wstring_view data) {
    std::wstring joined(data);
    if (!StartsWithNoCase(data, L"hex")) return joined;
    // "hex:01,\" followed by "  02" becomes "hex:01,02". If the file ends after a backslash, the
    // backslash stays and ParseByteList then rejects it.
    while (!joined.empty() && joined.back() == L'\\' && next_ < lines_.size()) {
      joined.pop_back();
      joined += TrimBlanks(lines_[next_++]);
    }
    return joined;
  }

  std::vector<std::wstring_view> lines_;
  size_t next_ = 0;
  RegHive& hive_;
  // The key that value lines change, or null when there is none.
  std::shared_ptr<RegNode> key_;
};

std::wstring Escaped(std::wstring_view text) {
  std::wstring out;
  for (const wchar_t c : text) {
    if (c == L'\\' || c == L'"') out.push_back(L'\\');
    out.push_back(c);
  }
  return out;
}

// Fills from the right with leading zeros; digits beyond `digits` are lost.
std::wstring HexDigits(uint32_t value, int digits) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring out(static_cast<size_t>(digits), L'0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return out;
}

std::wstring HexType(uint32_t type) {
  std::wstring digits = HexDigits(type, 8);
  // Strips leading zeros but keeps the last digit, so type 2 gives "hex(2):" and type 0 gives
  // "hex(0):" rather than empty brackets.
  digits.erase(0, std::min(digits.find_first_not_of(L'0'), digits.size() - 1));
  return L"hex(" + digits + L"):";
}

// A string is written as text when it ends with its zero and holds no
// control character, so that reading the text gives back the same bytes.
bool AsPlainText(const RegistryValue& value, std::wstring& text) {
  const std::string& data = value.data;
  if (value.type != kRegSz || data.size() < 2 || data.size() % 2 != 0) return false;
  if (data[data.size() - 1] != '\0' || data[data.size() - 2] != '\0') return false;
  text = Utf16ToWide(std::string_view(data).substr(0, data.size() - 2));
  for (const wchar_t c : text)
    if (IsBlankChar(c) && c != L' ') return false;
  return true;
}

// `line` comes in holding the name and type, which count towards the width. Breaks fall only after
// a comma. A continuation line starts with 2 blanks and grows by 3 characters a byte, so it breaks
// at 77, after 25 bytes.
void AppendHexList(std::wstring& out, std::wstring line, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    line += HexDigits(static_cast<unsigned char>(bytes[i]), 2);
    if (i + 1 == bytes.size()) break;
    line += L',';
    if (line.size() > kWrapColumn) {
      out += line + L"\\" + std::wstring(kNewLine);
      line = L"  ";
    }
  }
  out += line;
}

void AppendValue(std::wstring& out, const std::wstring& name, const RegistryValue& value) {
  const std::wstring prefix = (name.empty() ? std::wstring(L"@") : L"\"" + Escaped(name) + L"\"") + L"=";
  std::wstring text;
  if (AsPlainText(value, text)) {
    out += prefix + L"\"" + Escaped(text) + L"\"";
  } else if (value.type == kRegDword && value.data.size() == 4) {
    uint32_t n = 0;
    // The data is little-endian: bytes 10 27 00 00 give dword:00002710. The cast to unsigned char
    // keeps bytes from 80 up from being sign-extended over the higher ones.
    for (size_t i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
    out += prefix + L"dword:" + HexDigits(n, 8);
  } else {
    // Also takes strings and dwords whose bytes do not fit their usual form, such as a dword of 3
    // bytes, so that their exact data is kept.
    AppendHexList(out, prefix + (value.type == kRegBinary ? std::wstring(L"hex:") : HexType(value.type)), value.data);
  }
  out += kNewLine;
}

void AppendTree(std::wstring& out, const std::wstring& path, const RegNode& node, bool isRoot) {
  // A key without values still gets its section, or it would be gone after reading the file back.
  // Only a root without values is left out.
  if (!isRoot || !node.values.empty()) {
    out += L"[" + path + L"]" + std::wstring(kNewLine);
    for (const auto& [name, value] : node.values) AppendValue(out, name, value);
    out += kNewLine;
  }
  for (const auto& sub : node.subKeys) AppendTree(out, path + L"\\" + sub->name, *sub, false);
}

}  // namespace

// Lines take effect in `hive` as they are read, so when this returns false the hive may already
// hold part of the file.
bool ParseRegFile(std::string_view bytes, RegHive& hive) {
  const std::wstring text = DecodeFileText(bytes);
  return Parser(text, hive).Run();
}

std::wstring FormatRegValueLine(const std::wstring& name, const RegistryValue& value) {
  std::wstring line;
  AppendValue(line, name, value);
  return line;
}

std::wstring RegValueLine(const std::wstring& name, const RegistryValue& value) {
  std::wstring line = FormatRegValueLine(name, value);
  // Undoes the wrapping of AppendHexList: the 5 characters are the backslash, CR, LF and the two
  // blanks of the next line.
  for (size_t wrap; (wrap = line.find(L"\\\r\n  ")) != std::wstring::npos;) line.erase(wrap, 5);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  return line;
}

// Read as the only line of a key in a file, so it follows the file's rules.
bool ParseRegValueLine(std::wstring_view line, std::wstring& name, RegistryValue& value) {
  const std::wstring text = std::wstring(kRegFileHeader) + L"\r\n\r\n[HKEY_CURRENT_USER\\v]\r\n" + std::wstring(line) + L"\r\n";
  RegHive hive;
  if (!Parser(text, hive).Run()) return false;
  const auto node = RegHive::Find(hive.Root(FindRegistryRoot(L"HKEY_CURRENT_USER")->key), L"v");
  // A comment, a deletion or a key line parses too but leaves no single value under the key, and
  // is refused here. `name` and `value` are untouched on failure.
  if (!node || node->values.size() != 1) return false;
  name = node->values[0].first;
  value = node->values[0].second;
  return true;
}

std::string FormatRegFile(const RegHive& hive) {
  std::wstring text = std::wstring(kRegFileHeader) + std::wstring(kNewLine) + std::wstring(kNewLine);
  for (const RegistryRootName& root : kRegistryRoots) AppendTree(text, root.longName, *hive.Root(root.key), true);
  return "\xFF\xFE" + WideToUtf16(text);
}

}  // namespace zv
