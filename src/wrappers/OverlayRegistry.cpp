/*
 * Lets registry keys be made, deleted and rewritten in memory while the registry below is only
 * read. Each key handle pairs a path with a handle from below, which is null for a key that was
 * made here. Writes go into one shared map of key states, so handles of the same registry see each
 * other's changes at once. A read checks first that the key exists, then takes what is kept here,
 * and asks the handle below only when nothing here decides.
 */
#include "wrappers/OverlayRegistry.h"

#include <algorithm>
#include <vector>

#include "platform/regstore/RegHive.h"
#include "platform/Text.h"

namespace zv {
namespace {

// "ROOT\a\b" gives "ROOT\a". A root alone gives an empty string, which ends the walks up a path.
std::wstring ParentOf(const std::wstring& path) {
  const size_t sep = path.find_last_of(L'\\');
  return sep == std::wstring::npos ? std::wstring() : path.substr(0, sep);
}

// Refers to the registry without owning it, so the registry must outlive its handles. The access
// mask is kept because writes made in memory never reach a check below.
class OverlayKey : public RegistryKey {
 public:
  OverlayKey(OverlayRegistry& registry, std::wstring path, std::unique_ptr<RegistryKey> inner, uint32_t access)
      : registry_(registry), path_(std::move(path)), inner_(std::move(inner)), access_(access) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override {
    std::wstring full;
    if (!Exists() || !Join(path, full) || !KeyExists(full)) return nullptr;
    const auto* own = registry_.Find(FoldedRegName(full));
    // Once a key was deleted here, the one below must not be opened, or a key made again would
    // show its old contents.
    std::unique_ptr<RegistryKey> below =
        inner_ && !(own && own->hidesInner) ? inner_->OpenKey(path, access) : nullptr;
    if (!below && !own) return nullptr;  // refused below
    return std::make_unique<OverlayKey>(registry_, full, std::move(below), access);
  }

  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    std::vector<std::wstring> names;
    if (!Exists() || !(access_ & kKeyCreateSubKey) || !SplitKeyPath(path, names)) return nullptr;
    // A root has depth 0 and "ROOT\a" depth 1, so creating "b\c" from "ROOT\a" is measured as 1 +
    // 2 = 3.
    if (Depth() + names.size() > kMaxKeyDepth) return nullptr;
    std::wstring full = path_;
    for (const std::wstring& name : names) {
      if (!IsValidKeyName(name)) return nullptr;
      full += L"\\" + name;
      if (!KeyExists(full)) {
        // Must be looked up before the next line, which inserts an entry. An entry for a key that
        // does not exist marks a deletion, so the key made again starts empty.
        const bool wasBelow = registry_.keys.contains(FoldedRegName(full));
        OverlayRegistry::KeyState& state = registry_.keys[FoldedRegName(full)];
        state.exists = true;
        state.hidesInner = state.hidesInner || wasBelow || BelowHidden(full);
        state.name = name;
      }
    }
    auto key = OpenKey(path, kKeyAllAccess);
    if (key) static_cast<OverlayKey&>(*key).access_ = kKeyAllAccess;
    return key;
  }

  bool DeleteSubKey(const std::wstring& path) override {
    std::wstring full;
    if (!Exists() || !Join(path, full) || !KeyExists(full)) return false;
    auto key = OpenKey(path, kKeyRead);
    if (!key) return false;
    // Only a key without subkeys can go, counting those made here and leaving out those deleted
    // here. A list that cannot be read also refuses the deletion.
    const auto subKeys = key->SubKeyNames();
    if (!subKeys || !subKeys->empty()) return false;
    OverlayRegistry::KeyState& state = registry_.keys[FoldedRegName(full)];
    // The entry stays as a marker, since erasing it would let the key below reappear. Its values
    // are dropped, and hidesInner outlasts a later CreateKey.
    state = OverlayRegistry::KeyState{false, true, {}, {}};
    return true;
  }

  std::optional<std::vector<std::wstring>> SubKeyNames() override {
    if (!Exists()) return std::nullopt;
    std::vector<std::wstring> names;
    // Hidden() is asked on each call because this handle may have been opened before its key was
    // deleted and made again; its inner_ then still leads to the old contents.
    if (inner_ && !Hidden()) {
      auto below = inner_->SubKeyNames();
      if (!below) return std::nullopt;
      for (const std::wstring& name : *below)
        if (KeyExists(path_ + L"\\" + name)) names.push_back(name);
    }
    const std::wstring prefix = FoldedRegName(path_) + L"\\";
    // The map is sorted, so all the keys below this one follow the prefix without a gap. Deeper
    // ones such as "a\b" under the prefix are skipped, as only direct children count.
    for (auto it = registry_.keys.lower_bound(prefix); it != registry_.keys.end() && it->first.starts_with(prefix);
         ++it) {
      if (it->first.find(L'\\', prefix.size()) != std::wstring::npos || !it->second.exists) continue;
      const std::wstring name = it->first.substr(prefix.size());
      const bool listed = std::any_of(names.begin(), names.end(), [&](const auto& n) { return SameRegName(n, name); });
      // Only CreateKey fills in the name. An entry that SetValue made for a key from below has
      // none, but that key is already listed.
      if (!listed) names.push_back(it->second.name);
    }
    return names;
  }

  std::optional<std::vector<std::wstring>> ValueNames() override {
    if (!Exists()) return std::nullopt;
    std::vector<std::wstring> names;
    if (inner_ && !Hidden()) {
      auto below = inner_->ValueNames();
      if (!below) return std::nullopt;
      names = std::move(*below);
    }
    if (const auto* own = Own()) {
      for (const auto& item : own->values) {
        const auto& entry = item.second;  // clang 14 cannot capture a structured binding in a lambda
        // The name from below goes first, so a value changed here is listed once, at the end and
        // as spelled here, and a deleted one not at all.
        std::erase_if(names, [&](const std::wstring& n) { return SameRegName(n, entry.first); });
        if (entry.second) names.push_back(entry.first);
      }
    }
    return names;
  }

  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override {
    value = {};
    if (!Exists()) return QueryResult::kFailed;
    const std::optional<RegistryValue>* own = OwnValue(name);
    // A null pointer means that nothing is recorded here and the key below answers; an empty
    // optional means that the value was deleted here.
    if (!own) return inner_ && !Hidden() ? inner_->QueryValue(name, bufferSize, value, reportedSize) : QueryResult::kFailed;
    if (!*own) return QueryResult::kFailed;
    const RegistryValue& stored = **own;
    reportedSize = static_cast<uint32_t>(stored.data.size());
    value.type = stored.type;
    // With 10 bytes stored and a buffer of 4, the caller gets the type, a size of 10 and
    // kMoreData, but no data. A buffer of exactly 10 is enough.
    if (stored.data.size() > bufferSize) return QueryResult::kMoreData;
    value = stored;
    return QueryResult::kOk;
  }

  bool SetValue(const std::wstring& name, const RegistryValue& value) override {
    if (!Exists() || !(access_ & kKeySetValue) || !IsValidValueName(name)) return false;
    // For a key known only below, this adds an entry with the default state, which exists and
    // hides nothing, so its other values still show through.
    registry_.keys[FoldedRegName(path_)].values[FoldedRegName(name)] = {name, value};
    return true;
  }

  bool DeleteValue(const std::wstring& name) override {
    RegistryValue value;
    uint32_t size = 0;
    // The largest buffer size rules out kMoreData, so the query fails only when there is no value
    // to delete. It also covers the check that the key exists.
    if (!(access_ & kKeySetValue) || QueryValue(name, UINT32_MAX, value, size) != QueryResult::kOk) return false;
    registry_.keys[FoldedRegName(path_)].values[FoldedRegName(name)] = {name, std::nullopt};
    return true;
  }

 private:
  // Looks at the exact path only, unlike Find(), so callers check Exists() first to rule out a
  // deleted key above.
  const OverlayRegistry::KeyState* Own() const {
    const auto it = registry_.keys.find(FoldedRegName(path_));
    return it == registry_.keys.end() ? nullptr : &it->second;
  }
  // The value as set or deleted here, or nullptr when the key below decides.
  const std::optional<RegistryValue>* OwnValue(const std::wstring& name) const {
    const auto* own = Own();
    if (!own) return nullptr;
    const auto it = own->values.find(FoldedRegName(name));
    return it == own->values.end() ? nullptr : &it->second.second;
  }
  bool Hidden() const {
    const auto* own = Own();
    return (own && own->hidesInner) || BelowHidden(path_);
  }
  // A key above `path` was deleted here at some time.
  bool BelowHidden(const std::wstring& path) const {
    // Starts at the parent, so the flag of `path` itself does not count.
    for (std::wstring p = ParentOf(path); !p.empty(); p = ParentOf(p)) {
      const auto it = registry_.keys.find(FoldedRegName(p));
      if (it != registry_.keys.end() && it->second.hidesInner) return true;
    }
    return false;
  }
  bool Exists() const { return KeyExists(path_); }
  size_t Depth() const { return static_cast<size_t>(std::count(path_.begin(), path_.end(), L'\\')); }
  bool KeyExists(const std::wstring& full) const {
    // The order matters: an entry here wins, then a deletion above hides the key, and only then is
    // the registry below asked. After "ROOT\a" is deleted and made again, "ROOT\a\b" has no entry
    // and must stop at the second step.
    if (const auto* own = registry_.Find(FoldedRegName(full))) return own->exists;
    if (BelowHidden(full)) return false;
    const size_t sep = full.find(L'\\');
    const RegistryRootName* root = FindRegistryRoot(full.substr(0, sep));
    if (!root) return false;
    if (sep == std::wstring::npos) return true;
    auto rootKey = registry_.inner_.RootKey(root->key);
    return rootKey && rootKey->OpenKey(full.substr(sep + 1), kKeyRead) != nullptr;
  }
  bool Join(const std::wstring& path, std::wstring& full) const { return JoinKeyPath(path_, path, full); }

  OverlayRegistry& registry_;
  std::wstring path_;
  std::unique_ptr<RegistryKey> inner_;
  uint32_t access_;
};

}  // namespace

const OverlayRegistry::KeyState* OverlayRegistry::Find(const std::wstring& foldedPath) const {
  const auto it = keys.find(foldedPath);
  if (it != keys.end()) return &it->second;
  // Needed for keys that have no entry of their own. Once a key above is made again it no longer
  // matches here, and BelowHidden() takes over.
  for (std::wstring p = ParentOf(foldedPath); !p.empty(); p = ParentOf(p)) {
    const auto above = keys.find(p);
    if (above != keys.end() && !above->second.exists) {
      static const KeyState kDeleted{false, true, {}, {}};
      return &kDeleted;
    }
  }
  return nullptr;
}

std::unique_ptr<RegistryKey> OverlayRegistry::RootKey(uint32_t root) {
  for (const RegistryRootName& name : kRegistryRoots) {
    if (name.key != root) continue;
    auto below = inner_.RootKey(root);
    if (!below) return nullptr;
    // Roots get full access, so what may be written is narrowed only by the access asked for in
    // OpenKey.
    return std::make_unique<OverlayKey>(*this, name.longName, std::move(below), kKeyAllAccess);
  }
  return nullptr;
}

}  // namespace zv
