#pragma once
// Remembers each registry key and value a run changes as it was before the
// first change, so that the run can tell afterwards what it changed. Sits in
// front of the real registry (a real run) or of an overlay (a dry run).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wrappers/RegistryWatch.h"

namespace zv {

struct RegistryValueChange {
  std::wstring name;
  std::optional<RegistryValue> before, after;  // nothing: no such value
};

// One key: whether it existed, and its values that changed. `path` is
// "ROOT\key\sub" with the root's long name.
struct RegistryKeyChange {
  std::wstring path;
  bool existedBefore = false;
  bool existsAfter = false;
  std::vector<RegistryValueChange> values;
};

class RegistryChangeRecorder : public RegistryService, private RegistryWatcher {
 public:
  explicit RegistryChangeRecorder(RegistryService& inner) : inner_(inner) {}

  std::unique_ptr<RegistryKey> RootKey(uint32_t root) override;
  std::optional<std::wstring> Flush() override { return inner_.Flush(); }

  // The keys that differ now from before their first change, in that order,
  // each with only the values that differ.
  std::vector<RegistryKeyChange> Changes();

  // Each value of a key that is deleted counts as changed.
  void BeforeKeyCreated(const std::wstring& path) override { Entry(path); }
  void BeforeKeyDeleted(const std::wstring& path) override;
  void BeforeValueChange(const std::wstring& path, const std::wstring& name) override;

 private:
  std::unique_ptr<RegistryKey> Open(const std::wstring& path) { return OpenRegistryPath(inner_, path, kKeyRead); }
  static std::optional<RegistryValue> ValueOf(RegistryKey* key, const std::wstring& name) {
    return key ? ReadRegValue(*key, name) : std::nullopt;
  }
  RegistryKeyChange& Entry(const std::wstring& path);

  RegistryService& inner_;
  std::map<std::wstring, size_t> index_;  // folded path -> position in keys_
  std::vector<RegistryKeyChange> keys_;
};

}  // namespace zv
