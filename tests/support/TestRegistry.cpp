/*
 * Sets up a registry service with a unique test key and renders what lies below that key as text
 * that tests can compare. Put and MakeKey write below the key and flush, and Dump opens it again
 * and walks it depth first through DumpTree and DumpKey. The two kinds differ only in how the
 * service is built and cleaned up; the rest goes through the same RegistryService interface.
 */
#include "support/TestRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "interpreter/Registry.h"
#include "foundation/TextUtils.h"
#include "platform/HostContext.h"
#include "platform/regstore/RegFileStore.h"
#include "platform/Text.h"

namespace zv::test {
namespace {

constexpr uint32_t kHkcu = 0x80000001u;
constexpr wchar_t kTestParent[] = L"Software\\ZarvoTest";

std::wstring UniqueKeyName() {
  std::random_device random;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::to_wstring(now) + L"-" + std::to_wstring(random());
}

// Takes digits from the low end and inserts each at the front. `digits` is a minimum width, so
// longer values are not cut: Hex(0x1f, 4) gives 001f, and Hex(0x1f, 1) gives 1f.
std::wstring Hex(uint32_t value, int digits) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring out;
  do {
    out.insert(out.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0 || static_cast<int>(out.size()) < digits);
  return out;
}

// True only for data that quoted text can show without loss: whole UTF-16 units, one zero unit at
// the end and none before it. Two zero bytes alone pass and print as "".
bool IsCleanString(const RegistryValue& value) {
  const std::string& d = value.data;
  if (value.type != kRegSz || d.size() < 2 || d.size() % 2 != 0) return false;
  // Stops before the last unit, which is checked separately. With the bytes 41 00 00 00 00 00 the
  // unit at index 2 is zero, so the value prints as hex.
  for (size_t i = 0; i + 2 < d.size(); i += 2)
    if (d[i] == '\0' && d[i + 1] == '\0') return false;
  return d[d.size() - 2] == '\0' && d[d.size() - 1] == '\0';
}

std::wstring FormatValue(const RegistryValue& value) {
  if (IsCleanString(value)) return L"\"" + Utf16ToWide(value.data.substr(0, value.data.size() - 2)) + L"\"";
  if (value.type == kRegDword && value.data.size() == 4) {
    uint32_t n = 0;
    // Bytes are little-endian, and the cast to unsigned char prevents sign extension: 01 02 00 00
    // gives dword:00000201.
    for (size_t i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(value.data[i])) << (8 * i);
    return L"dword:" + Hex(n, 8);
  }
  // Malformed strings and dwords of another size also end up here, with their type number kept in
  // the prefix.
  std::wstring out = value.type == kRegBinary ? std::wstring(L"hex:") : L"hex(" + Hex(value.type, 1) + L"):";
  for (size_t i = 0; i < value.data.size(); ++i)
    out += (i ? L"," : L"") + Hex(static_cast<unsigned char>(value.data[i]), 2);
  return out;
}

void DumpKey(RegistryKey& key, const std::wstring& path, std::wstring& out) {
  out += L"[" + path + L"]\n";
  auto names = key.ValueNames().value_or(std::vector<std::wstring>{});
  // Sorting makes the text independent of the order in which values were stored; sub-keys below
  // keep the order the service returns.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
  for (const auto& name : names) {
    RegistryValue value;
    uint32_t size = 0;
    // A value that cannot be queried is left out of the dump without failing it.
    if (key.QueryValue(name, 1 << 20, value, size) != QueryResult::kOk) continue;
    out += (name.empty() ? std::wstring(L"@") : name) + L"=" + FormatValue(value) + L"\n";
  }
  for (const auto& sub : key.SubKeyNames().value_or(std::vector<std::wstring>{})) {
    if (auto opened = key.OpenKey(sub, kKeyRead)) DumpKey(*opened, path + L"\\" + sub, out);
  }
}

}  // namespace

std::wstring DumpTree(RegistryKey& key) {
  std::wstring out;
  for (const auto& sub : key.SubKeyNames().value_or(std::vector<std::wstring>{}))
    if (auto opened = key.OpenKey(sub, kKeyRead)) DumpKey(*opened, sub, out);
  return out;
}

std::vector<RegistryKind> TestableRegistryKinds() {
#ifdef _WIN32
  return {RegistryKind::kFile, RegistryKind::kSystem};
#else
  return {RegistryKind::kFile};
#endif
}

std::string RegistryKindName(RegistryKind kind) { return kind == RegistryKind::kFile ? "File" : "System"; }

TestRegistry::TestRegistry(RegistryKind kind)
    : kind_(kind), keyPath_(std::wstring(kTestParent) + L"\\" + UniqueKeyName()) {
  if (kind == RegistryKind::kFile) {
    filePath_ = dir_.Path(L"registry.reg");
    // service_ is declared after dir_, so it is destroyed before the folder holding its file is
    // removed.
    service_ = NewRegFileRegistryService(SystemFileSystem(), filePath_);
  } else {
    service_ = NewSystemRegistryService(HostContext{dir_.path(), dir_.path()});
  }
}

TestRegistry::~TestRegistry() {
  // The file kind needs no key cleanup, as its file disappears with dir_.
  if (kind_ != RegistryKind::kSystem) return;
  const auto root = service_->RootKey(kHkcu);
  DeleteKeyTree(root.get(), keyPath_);
  root->DeleteSubKey(kTestParent);  // only when no other run still uses it
}

std::wstring TestRegistry::Expand(std::wstring_view text) const {
  std::wstring out;
  for (const wchar_t c : text) out += c == L'$' ? keyPath_ : std::wstring(1, c);
  return out;
}

void TestRegistry::Put(const std::wstring& subKey, const std::wstring& name, const RegistryValue& value) {
  const auto key = service_->RootKey(kHkcu)->CreateKey(keyPath_ + L"\\" + subKey);
  // A failed assertion returns from Put only, so the calling test goes on unless it checks for
  // fatal failures.
  ASSERT_TRUE(key && key->SetValue(name, value));
  service_->Flush();
}

void TestRegistry::MakeKey(const std::wstring& subKey) {
  ASSERT_TRUE(service_->RootKey(kHkcu)->CreateKey(keyPath_ + L"\\" + subKey));
  service_->Flush();
}

std::wstring TestRegistry::Dump(RegistryService& registry) const {
  const auto root = registry.RootKey(kHkcu);
  // A missing test key dumps as an empty string, the same as a key without sub-keys.
  const auto key = root ? root->OpenKey(keyPath_, kKeyRead) : nullptr;
  return key ? DumpTree(*key) : std::wstring();
}

}  // namespace zv::test
