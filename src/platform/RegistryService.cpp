/*
 * Turns registry paths as text into open keys, reads whole values through those keys, and builds
 * the raw bytes of string and number values.
 */
#include "platform/RegistryService.h"

#include "platform/Text.h"

namespace zv {
const RegistryRootName* FindRegistryRoot(std::wstring_view name) {
  // Both name forms must match in full, so "hklm" finds HKEY_LOCAL_MACHINE but "HKLM2" finds
  // nothing.
  for (const RegistryRootName& root : kRegistryRoots)
    if (SameTextNoCase(name, root.longName, AsciiCharToLower) || SameTextNoCase(name, root.shortName, AsciiCharToLower))
      return &root;
  return nullptr;
}

RegistryPath SplitRegistryPath(std::wstring_view path) {
  const size_t sep = path.find(L'\\');
  // "HKLM\Software\X" gives the HKLM root and "Software\X". Without a backslash sep is npos, and
  // sep + 1 would wrap to 0 and repeat the root's name as the rest, hence the test.
  return {FindRegistryRoot(path.substr(0, sep)), sep == path.npos ? std::wstring() : std::wstring(path.substr(sep + 1))};
}

std::unique_ptr<RegistryKey> OpenRegistryPath(RegistryService& registry, const std::wstring& path, uint32_t access) {
  const RegistryPath parts = SplitRegistryPath(path);
  auto key = parts.root ? registry.RootKey(parts.root->key) : nullptr;
  // A path that names only a root returns the key as RootKey gave it; `access` applies to sub-keys
  // alone.
  if (!key || parts.rest.empty()) return key;
  return key->OpenKey(parts.rest, access);
}

std::optional<RegistryValue> ReadRegValue(RegistryKey& key, const std::wstring& name, uint32_t firstSize) {
  RegistryValue value;
  uint32_t size = 0;
  QueryResult result = key.QueryValue(name, firstSize, value, size);
  // With firstSize 0, a 10-byte value reports size 10 and is read by this second call. There is no
  // third: a value that has outgrown that size by then gives nothing.
  if (result == QueryResult::kMoreData) result = key.QueryValue(name, size, value, size);
  if (result != QueryResult::kOk) return std::nullopt;
  return value;
}

int HexDigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

RegistryValue StringValue(std::wstring_view text) { return {kRegSz, WideToUtf16(text) + std::string(2, '\0')}; }

RegistryValue DwordValue(uint32_t number) {
  std::string bytes(4, '\0');
  // Shifting gives the same byte order on any host: 0x12345678 becomes 78 56 34 12.
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return {kRegDword, bytes};
}

}  // namespace zv
