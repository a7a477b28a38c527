/*
 * Passes registry calls on to inner_ and notes the state of a key or value before a change to it.
 * RootKey hands out a RecordingKey, which wraps the keys opened or created through it with their
 * full path, so that changes further down are noted too. The recorder's own reads go through Open
 * to the inner keys and record nothing. The state before is read once, at the first touch; the
 * state after is read when Changes is called.
 */
#include "platform/RegistryChangeRecorder.h"

#include <algorithm>

#include "platform/RegHive.h"
#include "platform/Text.h"

namespace zv {
namespace {

// Holds a reference to the recorder, which must outlive it. The notes are taken before the inner
// call, as afterwards the old state would be gone.
class RecordingKey : public RegistryKey {
 public:
  RecordingKey(RegistryChangeRecorder& recorder, std::wstring path, std::unique_ptr<RegistryKey> inner)
      : recorder_(recorder), path_(std::move(path)), inner_(std::move(inner)) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override {
    return Wrap(path, inner_->OpenKey(path, access));
  }
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    std::vector<std::wstring> names;
    if (SplitKeyPath(path, names)) {
      std::wstring full = path_;
      // Each level is noted, since creating a key can also make its missing parents: "A\B" notes
      // the paths ending in "\A" and then "\A\B".
      for (const std::wstring& name : names) recorder_.RememberKey(full += L"\\" + name, false);
    }
    return Wrap(path, inner_->CreateKey(path));
  }
  bool DeleteSubKey(const std::wstring& path) override {
    std::wstring full;
    // The values go with the key, so they are noted as well.
    if (Join(path, full)) recorder_.RememberKey(full, true);
    return inner_->DeleteSubKey(path);
  }
  std::optional<std::vector<std::wstring>> SubKeyNames() override { return inner_->SubKeyNames(); }
  std::optional<std::vector<std::wstring>> ValueNames() override { return inner_->ValueNames(); }
  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override {
    return inner_->QueryValue(name, bufferSize, value, reportedSize);
  }
  bool SetValue(const std::wstring& name, const RegistryValue& value) override {
    // Noted even if the call then fails; Changes drops a value that stayed the same.
    recorder_.RememberValue(path_, name);
    return inner_->SetValue(name, value);
  }
  bool DeleteValue(const std::wstring& name) override {
    recorder_.RememberValue(path_, name);
    return inner_->DeleteValue(name);
  }

 private:
  bool Join(const std::wstring& path, std::wstring& full) const { return JoinKeyPath(path_, path, full); }
  std::unique_ptr<RegistryKey> Wrap(const std::wstring& path, std::unique_ptr<RegistryKey> key) {
    std::wstring full;
    if (!key || !Join(path, full)) return key;
    return std::make_unique<RecordingKey>(recorder_, full, std::move(key));
  }

  RegistryChangeRecorder& recorder_;
  std::wstring path_;
  std::unique_ptr<RegistryKey> inner_;
};

}  // namespace

std::unique_ptr<RegistryKey> RegistryChangeRecorder::RootKey(uint32_t root) {
  auto key = inner_.RootKey(root);
  for (const RegistryRootName& name : kRegistryRoots)
    if (key && name.key == root) return std::make_unique<RecordingKey>(*this, name.longName, std::move(key));
  return key;
}

// Splits at the first backslash: "HKEY_CURRENT_USER\Software\X" opens "Software\X" below that
// root, and a root name alone gives the root key. Null when the root is unknown or the key cannot
// be opened.
std::unique_ptr<RegistryKey> RegistryChangeRecorder::Open(const std::wstring& path) {
  const size_t sep = path.find(L'\\');
  const RegistryRootName* root = FindRegistryRoot(path.substr(0, sep));
  auto key = root ? inner_.RootKey(root->key) : nullptr;
  if (!key || sep == std::wstring::npos) return key;
  return key->OpenKey(path.substr(sep + 1), kKeyRead);
}

std::optional<RegistryValue> RegistryChangeRecorder::ValueOf(RegistryKey* key, const std::wstring& name) {
  if (!key) return std::nullopt;
  RegistryValue value;
  uint32_t size = 0;
  // A query without a buffer learns the size; kMoreData then leads to a second one with that size.
  // Any other failure reads as no value.
  QueryResult result = key->QueryValue(name, 0, value, size);
  if (result == QueryResult::kMoreData) result = key->QueryValue(name, size, value, size);
  if (result != QueryResult::kOk) return std::nullopt;
  return value;
}

RegistryKeyChange& RegistryChangeRecorder::Entry(const std::wstring& path) {
  // Holds the position the entry is about to get, so a path spelled in other letter case finds the
  // first entry. Only a new entry looks up whether the key exists.
  const auto [it, added] = index_.emplace(FoldedRegName(path), keys_.size());
  if (added) keys_.push_back({path, Open(path) != nullptr, false, {}});
  return keys_[it->second];
}

void RegistryChangeRecorder::RememberKey(const std::wstring& path, bool withValues) {
  Entry(path);
  if (!withValues) return;
  auto key = Open(path);
  const auto names = key ? key->ValueNames() : std::nullopt;
  if (names)
    for (const std::wstring& name : *names) RememberValue(path, name);
}

void RegistryChangeRecorder::RememberValue(const std::wstring& path, const std::wstring& name) {
  RegistryKeyChange& entry = Entry(path);
  const bool known = std::any_of(entry.values.begin(), entry.values.end(),
                                 [&](const RegistryValueChange& v) { return SameRegName(v.name, name); });
  // Only the first touch reads the value: after 1, 2, 3 the value before is still 1.
  if (!known) entry.values.push_back({name, ValueOf(Open(path).get(), name), std::nullopt});
}

// Works on copies, so the notes stay as they are and recording can go on. The keys come in the
// order they were first touched.
std::vector<RegistryKeyChange> RegistryChangeRecorder::Changes() {
  std::vector<RegistryKeyChange> changed;
  for (const RegistryKeyChange& recorded : keys_) {
    RegistryKeyChange now = recorded;
    auto key = Open(recorded.path);
    now.existsAfter = key != nullptr;
    // Fills in the value after and drops those that ended as they began, such as 1, 2, 1. For a
    // key that is gone each value after is empty.
    std::erase_if(now.values, [&](RegistryValueChange& value) {
      value.after = ValueOf(key.get(), value.name);
      return value.after == value.before;
    });
    // A key that was created and deleted again has no difference left and is not reported.
    if (now.existsAfter != now.existedBefore || !now.values.empty()) changed.push_back(std::move(now));
  }
  return changed;
}

}  // namespace zv
