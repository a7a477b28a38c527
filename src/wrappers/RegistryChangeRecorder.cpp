/*
 * Keeps the state of keys and values from before their first change and compares it with the
 * present state on request. Keys handed out report each step in advance, and the hooks then read
 * the old state straight from the wrapped registry. Changes() reads the same places again and
 * keeps what differs.
 */
#include "wrappers/RegistryChangeRecorder.h"

#include <algorithm>

#include "platform/regstore/RegHive.h"

namespace zv {

std::unique_ptr<RegistryKey> RegistryChangeRecorder::RootKey(uint32_t root) {
  return WatchedRootKey(inner_, root, *this);
}

RegistryKeyChange& RegistryChangeRecorder::Entry(const std::wstring& path) {
  // Only the first call for a path reads the key, so later changes cannot overwrite the old state.
  // A position is stored because growing keys_ moves its elements.
  const auto [it, added] = index_.emplace(FoldedRegName(path), keys_.size());
  if (added) keys_.push_back({path, Open(path) != nullptr, false, {}});
  return keys_[it->second];
}

void RegistryChangeRecorder::BeforeKeyDeleted(const std::wstring& path) {
  Entry(path);
  auto key = Open(path);
  const auto names = key ? key->ValueNames() : std::nullopt;
  if (names)
    for (const std::wstring& name : *names) BeforeValueChange(path, name);
}

void RegistryChangeRecorder::BeforeValueChange(const std::wstring& path, const std::wstring& name) {
  RegistryKeyChange& entry = Entry(path);
  const bool known = std::any_of(entry.values.begin(), entry.values.end(),
                                 [&](const RegistryValueChange& v) { return SameRegName(v.name, name); });
  if (!known) entry.values.push_back({name, ValueOf(Open(path).get(), name), std::nullopt});
}

std::vector<RegistryKeyChange> RegistryChangeRecorder::Changes() {
  std::vector<RegistryKeyChange> changed;
  for (const RegistryKeyChange& recorded : keys_) {
    // Works on a copy, so the record stays whole and Changes() can be called again.
    RegistryKeyChange now = recorded;
    auto key = Open(recorded.path);
    now.existsAfter = key != nullptr;
    std::erase_if(now.values, [&](RegistryValueChange& value) {
      value.after = ValueOf(key.get(), value.name);
      return value.after == value.before;
    });
    // A key made and then deleted again existed neither before nor after, so it is left out.
    if (now.existsAfter != now.existedBefore || !now.values.empty()) changed.push_back(std::move(now));
  }
  return changed;
}

}  // namespace zv
