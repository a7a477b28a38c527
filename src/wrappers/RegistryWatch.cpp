/*
 * Wraps registry keys so that a watcher is told of each change before it is made. The wrapper
 * carries the full path, since the calls themselves give only relative ones. Keys opened or
 * created through a wrapped key are wrapped in turn, while reads pass straight through. The
 * watcher hears of a step whether or not it then succeeds.
 */
#include "wrappers/RegistryWatch.h"

#include <vector>

#include "platform/regstore/RegHive.h"

namespace zv {
namespace {

// The watcher is held by reference and must outlive the key and those opened from it.
class WatchedKey : public RegistryKey {
 public:
  WatchedKey(RegistryWatcher& watcher, std::wstring path, std::unique_ptr<RegistryKey> inner)
      : watcher_(watcher), path_(std::move(path)), inner_(std::move(inner)) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override {
    return Wrap(path, inner_->OpenKey(path, access));
  }
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    std::vector<std::wstring> names;
    if (SplitKeyPath(path, names)) {
      std::wstring full = path_;
      // Creating "a\b" under ROOT reports "ROOT\a" and then "ROOT\a\b". All are reported before
      // the call below, while a watcher can still see which of them exist.
      for (const std::wstring& name : names) watcher_.BeforeKeyCreated(full += L"\\" + name);
    }
    return Wrap(path, inner_->CreateKey(path));
  }
  bool DeleteSubKey(const std::wstring& path) override {
    std::wstring full;
    if (JoinKeyPath(path_, path, full)) watcher_.BeforeKeyDeleted(full);
    return inner_->DeleteSubKey(path);
  }
  std::optional<std::vector<std::wstring>> SubKeyNames() override { return inner_->SubKeyNames(); }
  std::optional<std::vector<std::wstring>> ValueNames() override { return inner_->ValueNames(); }
  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override {
    return inner_->QueryValue(name, bufferSize, value, reportedSize);
  }
  bool SetValue(const std::wstring& name, const RegistryValue& value) override {
    watcher_.BeforeValueChange(path_, name);
    return inner_->SetValue(name, value);
  }
  bool DeleteValue(const std::wstring& name) override {
    watcher_.BeforeValueChange(path_, name);
    return inner_->DeleteValue(name);
  }

 private:
  std::unique_ptr<RegistryKey> Wrap(const std::wstring& path, std::unique_ptr<RegistryKey> key) {
    std::wstring full;
    // A null key stays null, so callers still see the failure.
    if (!key || !JoinKeyPath(path_, path, full)) return key;
    return std::make_unique<WatchedKey>(watcher_, full, std::move(key));
  }

  RegistryWatcher& watcher_;
  std::wstring path_;
  std::unique_ptr<RegistryKey> inner_;
};

}  // namespace

std::unique_ptr<RegistryKey> WatchedRootKey(RegistryService& inner, uint32_t root, RegistryWatcher& watcher) {
  auto key = inner.RootKey(root);
  // The root's long name starts the path that the wrapped keys build on.
  for (const RegistryRootName& name : kRegistryRoots)
    if (key && name.key == root) return std::make_unique<WatchedKey>(watcher, name.longName, std::move(key));
  return key;
}

}  // namespace zv
