#pragma once
// Registry values and keys as registry sections handle them: root names, the
// value lines of registry export files, value comparison, renaming values and
// deleting a key with everything below it. Every operation that is handed no
// key (nullptr) does nothing and fails.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RegistryService.h"

namespace zv {

// The predefined key named `name` (long or short name, letters a-z taken as
// capitals), or 0 when there is none.
uint32_t RootKeyFromName(std::wstring_view name);

// The key `keyPath` below predefined key `root` with the given rights;
// nullptr when it cannot be opened.
std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryService& registry, uint32_t root, const std::wstring& keyPath,
                                             uint32_t access);
// Opens the key for writing when it exists, else creates it.
std::unique_ptr<RegistryKey> OpenOrCreateKey(RegistryService& registry, uint32_t root, const std::wstring& keyPath);

// A text beginning with a double quote loses its first and last character.
void UnquoteText(std::wstring& text);
// One pass from the left: \" becomes ", \\ becomes \, all else stays.
void UnescapeQuoted(std::wstring& text);
// An optional "$", then hexadecimal digits up to the first other character;
// none gives 0. Only the low 32 bits remain; blanks are not skipped.
uint32_t ParseHexNumber(std::wstring_view text);
// Items separated by ",", each a hexadecimal number of which the low 8 bits
// count; an empty text gives no bytes.
std::string ParseByteList(std::wstring_view text);

// A value line ("Name"="text", "Name"=dword:1, @=hex(2):41,00 ...) parsed
// into the value name ("" for "@") and the value it writes.
struct TValueLine {
  std::wstring name;
  RegistryValue value;
};
TValueLine ParseValueLine(std::wstring_view line);
// Whether the line is one ParseValueLine reads as written: a quoted name or
// "@", "=", and a quoted text, dword: with 1 to 8 hex digits, or hex: /
// hex(N): with a list of bytes of 1 or 2 hex digits.
bool IsReadableValueLine(std::wstring_view line);
// Parses the line and writes its value; the outcome is not reported.
void WriteValueLine(RegistryKey* key, std::wstring_view line);

// The type and data of value `name`; nothing when it cannot be read.
std::optional<RegistryValue> ReadValue(RegistryKey* key, const std::wstring& name);
// Whether the key has a value of that name.
bool ValueExists(RegistryKey* key, const std::wstring& name);
// Compares a stored value's data (never its type) with the value part of a
// value line: a string must match with its terminating zero, a dword only in
// the first 4 stored bytes, a byte list exactly. False when the value
// cannot be read.
bool ValueEquals(RegistryKey* key, const std::wstring& name, std::wstring_view valueText);

// Moves a value to a new name within the key `rootName`\`keyPath`. Keeps the
// value when the new name differs only in letter case, and keeps the old
// value when the new one cannot be written. True when renamed.
bool RenameValue(RegistryService& registry, std::wstring_view rootName, const std::wstring& keyPath,
                 const std::wstring& oldName, const std::wstring& newName);

// Deletes the key `keyPath` below `parent` with everything below it. A path
// that names no key (empty, or only "\") is refused: opened, it would be the
// parent itself, and everything below the parent would go.
bool DeleteKeyTree(RegistryKey* parent, const std::wstring& keyPath);

}  // namespace zv
