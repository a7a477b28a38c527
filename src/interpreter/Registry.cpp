/*
 * Turns the text of registry export value lines into typed registry data, and reads, compares,
 * renames and deletes values and keys through a RegistryService. Writing a line and comparing with
 * one share the same value parser, so both understand the text alike. That parser is lenient and
 * yields a value even for malformed text, which is why a separate strict check tells whether a
 * line is well formed. A key is reached through its predefined root, and a failed open travels on
 * as a null pointer that the value functions accept.
 */
#include "interpreter/Registry.h"

#include <algorithm>
#include <optional>

#include "foundation/TextUtils.h"

namespace zv {
namespace {

// The first read; larger values are read again with the size they report.
constexpr uint32_t kFirstReadSize = 255;

// "hex" is REG_BINARY; otherwise the number after the first "(" (low 8
// bits), or 0 without one.
uint32_t TypeFromText(const std::wstring& typeText) {
  if (typeText == L"hex") return kRegBinary;
  const size_t open = typeText.find(L'(');
  if (open == std::wstring::npos) return kRegNone;
  // Parsing stops at the closing bracket, so "hex(2)" gives 2; the mask turns "hex(100)" into 0.
  return ParseHexNumber(std::wstring_view(typeText).substr(open + 1)) & 0xFF;
}

// The value part of a value line; `isDword` tells that only its first four
// bytes take part in a comparison.
struct ValueData {
  RegistryValue value;
  bool isDword = false;
};

ValueData ParseValueData(std::wstring_view valuePart) {
  std::wstring dataText(valuePart);
  if (!dataText.empty() && dataText[0] == L'"') {
    UnquoteText(dataText);
    UnescapeQuoted(dataText);
    return {StringValue(dataText)};
  }
  const std::wstring typeText = CutToken(dataText, L":");
  if (typeText == L"dword") return {DwordValue(ParseHexNumber(dataText)), true};
  return {{TypeFromText(typeText), ParseByteList(dataText)}};
}

// A rename onto a name that already exists may be onto the same value (the
// names differing only in letter case): the old one is deleted first, and
// restored when the new one cannot be written.
bool ReplaceValue(RegistryKey& key, const std::wstring& oldName, const std::wstring& newName,
                  const RegistryValue& value) {
  if (!key.DeleteValue(oldName)) return false;
  if (key.SetValue(newName, value)) return true;
  // Puts back the data read before the deletion. The rename has failed by now whether or not this
  // write succeeds, so its result is not looked at.
  key.SetValue(oldName, value);
  return false;
}

}  // namespace

uint32_t RootKeyFromName(std::wstring_view name) {
  const RegistryRootName* root = FindRegistryRoot(name);
  return root ? root->key : 0;
}

std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryService& registry, uint32_t root, const std::wstring& keyPath,
                                             uint32_t access) {
  const auto rootKey = registry.RootKey(root);
  return rootKey ? rootKey->OpenKey(keyPath, access) : nullptr;
}

std::unique_ptr<RegistryKey> OpenOrCreateKey(RegistryService& registry, uint32_t root, const std::wstring& keyPath) {
  const auto rootKey = registry.RootKey(root);
  if (!rootKey) return nullptr;
  // A key that exists but refuses write access gives nullptr here; creation is tried only when the
  // read probe fails.
  if (rootKey->OpenKey(keyPath, kKeyRead)) return rootKey->OpenKey(keyPath, kKeyWrite);
  return rootKey->CreateKey(keyPath);
}

void UnquoteText(std::wstring& text) {
  if (text.empty() || text[0] != L'"') return;
  text.erase(0, 1);
  // The last character goes whatever it is, so a lone quote becomes empty and an unclosed "ab
  // loses its b.
  if (!text.empty()) text.pop_back();
}

void UnescapeQuoted(std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Skipping the backslash copies the character after it without examining it again, so \\"
    // becomes \" and not a bare quote. A backslash at the very end has no partner and stays.
    if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'"' || text[i + 1] == L'\\')) ++i;
    out.push_back(text[i]);
  }
  text = std::move(out);
}

uint32_t ParseHexNumber(std::wstring_view text) {
  if (!text.empty() && text[0] == L'$') text.remove_prefix(1);
  uint32_t value = 0;
  for (const wchar_t c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) break;
    // Each digit pushes the earlier ones up four bits and the topmost fall off: 123456789 ends as
    // 23456789.
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return value;
}

std::string ParseByteList(std::wstring_view text) {
  std::string bytes;
  if (text.empty()) return bytes;
  for (size_t start = 0;;) {
    const size_t comma = text.find(L',', start);
    // For the last item comma is npos, and substr cuts the oversized length down to the end of the
    // text. An empty item counts as zero: "41,,42" gives the bytes 41 00 42.
    bytes.push_back(static_cast<char>(ParseHexNumber(text.substr(start, comma - start)) & 0xFF));
    if (comma == std::wstring_view::npos) return bytes;
    start = comma + 1;
  }
}

TValueLine ParseValueLine(std::wstring_view line) {
  std::wstring valuePart(line);
  std::wstring name = CutToken(valuePart, L"=");
  UnquoteText(name);
  if (name == L"@") name.clear();
  return {std::move(name), ParseValueData(valuePart).value};
}

namespace {

bool IsHexRun(std::wstring_view text, size_t minDigits, size_t maxDigits) {
  if (text.size() < minDigits || text.size() > maxDigits) return false;
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return HexDigitValue(c) >= 0; });
}

bool IsQuoted(std::wstring_view text) { return text.size() >= 2 && text.front() == L'"' && text.back() == L'"'; }

bool IsReadableData(std::wstring_view data) {
  if (IsQuoted(data)) return true;
  const size_t colon = data.find(L':');
  if (colon == std::wstring_view::npos) return false;
  const std::wstring_view type = data.substr(0, colon), rest = data.substr(colon + 1);
  if (type == L"dword") return IsHexRun(rest, 1, 8);
  // The size cannot underflow: "hex(" does not itself end in ")", so passing both tests takes at
  // least five characters. For "hex(2)" the length is 6 - 5 = 1, the digit alone; "hex()" leaves
  // no digit and is rejected.
  const bool hexType = type == L"hex" || (type.starts_with(L"hex(") && type.back() == L')' &&
                                          IsHexRun(type.substr(4, type.size() - 5), 1, 8));
  if (!hexType) return false;
  for (size_t start = 0; start < rest.size();) {
    // With no further comma this is the text's length, so start moves past the end and the loop
    // stops. An empty list never enters the loop and is accepted as a value without data.
    const size_t comma = std::min(rest.find(L',', start), rest.size());
    if (!IsHexRun(rest.substr(start, comma - start), 1, 2)) return false;
    start = comma + 1;
  }
  return true;
}

}  // namespace

std::optional<RegistryValue> ReadValue(RegistryKey* key, const std::wstring& name) {
  return key ? ReadRegValue(*key, name, kFirstReadSize) : std::nullopt;
}

bool IsReadableValueLine(std::wstring_view line) {
  const size_t equals = line.find(L"\"=");
  // Index of the "=" that ends the name. In "A"=dword:1 the closing quote is at 2, so this is 3
  // and the data begins at 4. An empty line gives npos, which the next test catches before it
  // looks at line[0].
  const size_t at = line.starts_with(L"@=") ? 1 : (equals == std::wstring_view::npos ? equals : equals + 1);
  if (at == std::wstring_view::npos || (line[0] != L'"' && line[0] != L'@')) return false;
  return IsReadableData(line.substr(at + 1));
}

void WriteValueLine(RegistryKey* key, std::wstring_view line) {
  if (!key) return;
  const TValueLine parsed = ParseValueLine(line);
  key->SetValue(parsed.name, parsed.value);
}

bool ValueExists(RegistryKey* key, const std::wstring& name) {
  RegistryValue ignored;
  uint32_t size = 0;
  // Asks with room for no data, so a value too large for the buffer still counts as present; only
  // an outright failure means absent.
  return key && key->QueryValue(name, 0, ignored, size) != QueryResult::kFailed;
}

bool ValueEquals(RegistryKey* key, const std::wstring& name, std::wstring_view valueText) {
  const std::optional<RegistryValue> stored = ReadValue(key, name);
  if (!stored) return false;
  const ValueData expected = ParseValueData(valueText);
  // The length test comes first so that shorter data never matches. Eight stored bytes whose first
  // four hold 1 do equal dword:1.
  if (expected.isDword) return stored->data.size() >= 4 && stored->data.compare(0, 4, expected.value.data) == 0;
  return stored->data == expected.value.data;
}

bool RenameValue(RegistryService& registry, std::wstring_view rootName, const std::wstring& keyPath,
                 const std::wstring& oldName, const std::wstring& newName) {
  const uint32_t root = RootKeyFromName(rootName);
  const std::optional<RegistryValue> value =
      ReadValue(OpenRegistryKey(registry, root, keyPath, kKeyRead).get(), oldName);
  if (!value) return false;
  const auto key = OpenRegistryKey(registry, root, keyPath, kKeyWrite);
  if (!key) return false;
  // Registry names ignore letter case, so for "Color" to "color" the new name is found here.
  // Writing first and deleting afterwards would then remove the value just written.
  if (ValueExists(key.get(), newName)) return ReplaceValue(*key, oldName, newName, *value);
  // The new value is written before the old one goes, so a failed write loses nothing. A failed
  // deletion leaves both names and returns false.
  return key->SetValue(newName, *value) && key->DeleteValue(oldName);
}

bool DeleteKeyTree(RegistryKey* parent, const std::wstring& keyPath) {
  if (!parent || keyPath.find_first_not_of(L'\\') == std::wstring::npos) return false;
  if (const auto key = parent->OpenKey(keyPath, kKeyRead)) {
    // The names are gathered into a list before the first deletion, so removing children does not
    // disturb the walk. Results of the recursive calls are ignored: a child that survives shows
    // when its parent cannot be deleted.
    for (const auto& name : key->SubKeyNames().value_or(std::vector<std::wstring>{})) DeleteKeyTree(key.get(), name);
  }
  // Runs after the subkeys are gone, because Windows does not delete a key that still has some,
  // and after the handle opened above is closed.
  return parent->DeleteSubKey(keyPath);
}

}  // namespace zv
