#include "platform/RegistryService.h"

#include "platform/Text.h"

namespace zv {
namespace {

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

bool SameAsciiNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace

const RegistryRootName* FindRegistryRoot(std::wstring_view name) {
  for (const RegistryRootName& root : kRegistryRoots)
    if (SameAsciiNoCase(name, root.longName) || SameAsciiNoCase(name, root.shortName)) return &root;
  return nullptr;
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
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return {kRegDword, bytes};
}

}  // namespace zv
