/*
 * Serves registry calls from an in-memory hive that is filled from one file on the first RootKey
 * call. A FileKey shares its hive node with other keys open on it, so a change made through one is
 * seen at once through the others, and it marks the store as changed. Flush writes the hive back
 * only when it was read and marked. Keys refer to their store and must not be used after it is
 * gone.
 */
#include "platform/regstore/RegFileStore.h"

#include "platform/regstore/RegFileFormat.h"
#include "platform/regstore/RegHive.h"

namespace zv {
namespace {

class RegFileStore;

// An open key of the file registry: the node it names and the rights it was
// opened with, checked as Windows checks them.
class FileKey final : public RegistryKey {
 public:
  FileKey(RegFileStore& store, std::shared_ptr<RegNode> node, uint32_t access)
      : store_(store), node_(std::move(node)), access_(access) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override;
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override;
  bool DeleteSubKey(const std::wstring& path) override;
  std::optional<std::vector<std::wstring>> SubKeyNames() override;
  std::optional<std::vector<std::wstring>> ValueNames() override;
  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override;
  bool SetValue(const std::wstring& name, const RegistryValue& value) override;
  bool DeleteValue(const std::wstring& name) override;

 private:
  // All the asked rights must be present, not just one of them. The deleted flag is read at each
  // call, so a key opened before the deletion fails from then on.
  bool Allows(uint32_t rights) const { return !node_->deleted && (access_ & rights) == rights; }

  RegFileStore& store_;
  std::shared_ptr<RegNode> node_;
  uint32_t access_;
};

class RegFileStore final : public RegistryService {
 public:
  RegFileStore(FileSystem& files, std::wstring path) : files_(files), path_(std::move(path)) {}

  std::unique_ptr<RegistryKey> RootKey(uint32_t root) override {
    auto node = Load() ? hive_.Root(root) : nullptr;
    return node ? std::make_unique<FileKey>(*this, std::move(node), kKeyAllAccess) : nullptr;
  }

  // A write that failed is tried again at the next call, as the changes
  // are still only in memory.
  std::optional<std::wstring> Flush() override {
    if (state_ == State::kUnusable) return path_;
    // A store that was never used has nothing to write, so Flush does not read the file just to
    // find that out.
    if (state_ != State::kReady || !changed_) return std::nullopt;
    if (!files_.WriteFileAtomic(path_, FormatRegFile(hive_))) return path_;
    changed_ = false;
    return std::nullopt;
  }

  void MarkChanged() { changed_ = true; }

 private:
  enum class State { kNotRead, kReady, kUnusable };

  bool Load() {
    if (state_ == State::kNotRead) {
      std::string bytes;
      const ReadResult read = files_.ReadWholeFile(path_, bytes);
      // Whatever a failed parse left in the hive stays out of reach, as RootKey gives no key in
      // the unusable state.
      const bool ok = read == ReadResult::kMissing || (read == ReadResult::kOk && ParseRegFile(bytes, hive_));
      state_ = ok ? State::kReady : State::kUnusable;
    }
    return state_ == State::kReady;
  }

  FileSystem& files_;
  std::wstring path_;
  State state_ = State::kNotRead;
  RegHive hive_;
  bool changed_ = false;
};

std::unique_ptr<RegistryKey> FileKey::OpenKey(const std::wstring& path, uint32_t access) {
  // An empty path finds this same node, which gives a second key on it with its own rights.
  auto node = node_->deleted ? nullptr : RegHive::Find(node_, path);
  return node ? std::make_unique<FileKey>(store_, std::move(node), access) : nullptr;
}

std::unique_ptr<RegistryKey> FileKey::CreateKey(const std::wstring& path) {
  std::vector<std::wstring> names;
  if (!Allows(kKeyCreateSubKey) || !SplitKeyPath(path, names)) return nullptr;
  // At depth 510 the path a\b reaches 512 and passes, while a\b\c would reach 513. This and the
  // name check come before the first AddSubKey, so a refused path leaves no keys behind.
  if (node_->depth + names.size() > kMaxKeyDepth) return nullptr;
  for (const auto& name : names)
    if (!IsValidKeyName(name)) return nullptr;
  auto node = node_;
  for (const auto& name : names) {
    // Looking first tells a new key from an existing one: a path that is already there does not
    // mark the store.
    auto sub = node->FindSubKey(name);
    if (!sub) {
      sub = node->AddSubKey(name);
      store_.MarkChanged();
    }
    node = std::move(sub);
  }
  return std::make_unique<FileKey>(store_, std::move(node), kKeyAllAccess);
}

// Like RegDeleteKeyW: the rights of this key do not matter, and a key that
// still has sub-keys is not deleted.
bool FileKey::DeleteSubKey(const std::wstring& path) {
  std::vector<std::wstring> names;
  if (node_->deleted || !SplitKeyPath(path, names) || names.empty()) return false;
  auto parent = node_;
  // Stops one name short, at the parent of the key to delete. With a single name the loop does not
  // run and the parent is this key's node.
  for (size_t i = 0; parent && i + 1 < names.size(); ++i) parent = parent->FindSubKey(names[i]);
  const auto target = parent ? parent->FindSubKey(names.back()) : nullptr;
  if (!target || !target->subKeys.empty()) return false;
  parent->RemoveSubKey(names.back());
  store_.MarkChanged();
  return true;
}

std::optional<std::vector<std::wstring>> FileKey::SubKeyNames() {
  if (!Allows(kKeyEnumerateSubKeys)) return std::nullopt;
  std::vector<std::wstring> names;
  for (const auto& sub : node_->subKeys) names.push_back(sub->name);
  return names;
}

std::optional<std::vector<std::wstring>> FileKey::ValueNames() {
  if (!Allows(kKeyQueryValue)) return std::nullopt;
  std::vector<std::wstring> names;
  for (const auto& value : node_->values) names.push_back(value.first);
  return names;
}

QueryResult FileKey::QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                                uint32_t& reportedSize) {
  value = {};
  const RegistryValue* stored = Allows(kKeyQueryValue) ? node_->FindValue(name) : nullptr;
  if (!stored) return QueryResult::kFailed;
  // The size is reported even when the data does not fit: 10 stored bytes against a buffer of 4
  // give 10, the type, empty data and kMoreData. A failed lookup leaves it untouched.
  reportedSize = static_cast<uint32_t>(stored->data.size());
  if (stored->data.size() > bufferSize) {
    value.type = stored->type;
    return QueryResult::kMoreData;
  }
  value = *stored;
  return QueryResult::kOk;
}

bool FileKey::SetValue(const std::wstring& name, const RegistryValue& value) {
  if (!Allows(kKeySetValue) || !IsValidValueName(name)) return false;
  node_->SetValue(name, value);
  store_.MarkChanged();
  return true;
}

bool FileKey::DeleteValue(const std::wstring& name) {
  if (!Allows(kKeySetValue) || !node_->RemoveValue(name)) return false;
  store_.MarkChanged();
  return true;
}

}  // namespace

std::unique_ptr<RegistryService> NewRegFileRegistryService(FileSystem& files, std::wstring path) {
  return std::make_unique<RegFileStore>(files, std::move(path));
}

}  // namespace zv
