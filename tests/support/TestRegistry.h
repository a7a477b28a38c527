#pragma once
// A registry for tests: the file registry in a fresh temporary folder, or on
// Windows the real one. Either way tests work below a fresh key
// HKCU\Software\ZarvoTest\<unique>, which is removed afterwards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegistryService.h"
#include "support/TempDir.h"

namespace zv::test {

enum class RegistryKind { kFile, kSystem };

// The file registry on every build; the real registry on Windows.
std::vector<RegistryKind> TestableRegistryKinds();
std::string RegistryKindName(RegistryKind kind);

// Every key below `key` (not `key` itself) in the form of TestRegistry::Dump,
// paths relative to `key`.
std::wstring DumpTree(RegistryKey& key);

class TestRegistry {
 public:
  explicit TestRegistry(RegistryKind kind);
  ~TestRegistry();
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;

  RegistryService& service() { return *service_; }
  RegistryKind kind() const { return kind_; }
  // The file of the file registry (empty for the real one).
  const std::wstring& filePath() const { return filePath_; }
  const TempDir& dir() const { return dir_; }

  // The test key below HKCU: "Software\ZarvoTest\<unique>".
  const std::wstring& keyPath() const { return keyPath_; }
  // `text` with every "$" replaced by keyPath().
  std::wstring Expand(std::wstring_view text) const;

  // Writes a value in the sub-key `subKey` of the test key, making keys.
  void Put(const std::wstring& subKey, const std::wstring& name, const RegistryValue& value);
  void MakeKey(const std::wstring& subKey);

  // Every key below the test key as "[sub\key]" followed by its values
  // ("name=..." sorted by name, "@" for the default value) as lines: strings
  // with exactly their terminating zero as "text" in quotes, 4-byte dwords
  // as dword:xxxxxxxx, anything else as hex(type):bytes.
  std::wstring Dump() { return Dump(service()); }
  // The same, read through another service (a second reader of the file).
  std::wstring Dump(RegistryService& registry) const;

 private:
  TempDir dir_;
  RegistryKind kind_;
  std::wstring filePath_;
  std::unique_ptr<RegistryService> service_;
  std::wstring keyPath_;
};

}  // namespace zv::test
