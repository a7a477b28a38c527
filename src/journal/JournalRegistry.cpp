#include "journal/JournalRegistry.h"

#include "platform/RegFileFormat.h"
#include "platform/RegHive.h"
#include "platform/Text.h"

namespace zv {
namespace {

constexpr wchar_t kRegFileHead[] = L"Windows Registry Editor Version 5.00\r\n\r\n";
// The key a single value line is parsed under.
constexpr wchar_t kLineKey[] = L"HKEY_CURRENT_USER\\v";

class JournalKey : public RegistryKey {
 public:
  JournalKey(JournalRegistry& registry, std::wstring path, std::unique_ptr<RegistryKey> inner)
      : registry_(registry), path_(std::move(path)), inner_(std::move(inner)) {}

  std::unique_ptr<RegistryKey> OpenKey(const std::wstring& path, uint32_t access) override {
    return Wrap(path, inner_->OpenKey(path, access));
  }
  std::unique_ptr<RegistryKey> CreateKey(const std::wstring& path) override {
    std::vector<std::wstring> names;
    if (SplitKeyPath(path, names)) {
      std::wstring full = path_;
      for (const std::wstring& name : names) registry_.BeforeKeyCreated(full += L"\\" + name);
    }
    return Wrap(path, inner_->CreateKey(path));
  }
  bool DeleteSubKey(const std::wstring& path) override {
    std::wstring full;
    if (JoinKeyPath(path_, path, full)) registry_.BeforeKeyDeleted(full);
    return inner_->DeleteSubKey(path);
  }
  std::optional<std::vector<std::wstring>> SubKeyNames() override { return inner_->SubKeyNames(); }
  std::optional<std::vector<std::wstring>> ValueNames() override { return inner_->ValueNames(); }
  QueryResult QueryValue(const std::wstring& name, uint32_t bufferSize, RegistryValue& value,
                         uint32_t& reportedSize) override {
    return inner_->QueryValue(name, bufferSize, value, reportedSize);
  }
  bool SetValue(const std::wstring& name, const RegistryValue& value) override {
    registry_.BeforeValueChange(path_, name);
    return inner_->SetValue(name, value);
  }
  bool DeleteValue(const std::wstring& name) override {
    registry_.BeforeValueChange(path_, name);
    return inner_->DeleteValue(name);
  }

 private:
  std::unique_ptr<RegistryKey> Wrap(const std::wstring& path, std::unique_ptr<RegistryKey> key) {
    std::wstring full;
    if (!key || !JoinKeyPath(path_, path, full)) return key;
    return std::make_unique<JournalKey>(registry_, full, std::move(key));
  }

  JournalRegistry& registry_;
  std::wstring path_;
  std::unique_ptr<RegistryKey> inner_;
};

std::wstring WithoutLineBreak(std::wstring line) {
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  return line;
}

bool ParseKeyValues(std::string_view bytes, const std::wstring& path,
                    std::vector<std::pair<std::wstring, RegistryValue>>& values) {
  RegHive hive;
  const size_t sep = path.find(L'\\');
  const RegistryRootName* root = FindRegistryRoot(path.substr(0, sep));
  if (!root || !ParseRegFile(bytes, hive)) return false;
  const auto node = RegHive::Find(hive.Root(root->key), sep == std::wstring::npos ? L"" : path.substr(sep + 1));
  if (!node) return false;
  values = node->values;
  return true;
}

}  // namespace

std::optional<RegistryValue> ReadRegValue(RegistryKey& key, const std::wstring& name) {
  RegistryValue value;
  uint32_t size = 0;
  QueryResult result = key.QueryValue(name, 0, value, size);
  if (result == QueryResult::kMoreData) result = key.QueryValue(name, size, value, size);
  if (result != QueryResult::kOk) return std::nullopt;
  return value;
}

std::unique_ptr<RegistryKey> OpenRegistryPath(RegistryService& registry, const std::wstring& path, uint32_t access) {
  const size_t sep = path.find(L'\\');
  const RegistryRootName* root = FindRegistryRoot(path.substr(0, sep));
  auto key = root ? registry.RootKey(root->key) : nullptr;
  if (!key || sep == std::wstring::npos) return key;
  return key->OpenKey(path.substr(sep + 1), access);
}

std::wstring RegValueLine(const std::wstring& name, const RegistryValue& value) {
  return WithoutLineBreak(FormatRegValueLine(name, value));
}

bool ParseRegValueLine(const std::wstring& line, std::wstring& name, RegistryValue& value) {
  std::vector<std::pair<std::wstring, RegistryValue>> values;
  const std::wstring text = std::wstring(kRegFileHead) + L"[" + kLineKey + L"]\r\n" + line + L"\r\n";
  if (!ParseKeyValues(WideToUtf8(text), kLineKey, values) || values.size() != 1) return false;
  name = values[0].first;
  value = values[0].second;
  return true;
}

std::string RegKeyFile(const std::wstring& path, RegistryKey& key) {
  std::wstring text = std::wstring(kRegFileHead) + L"[" + path + L"]\r\n";
  for (const std::wstring& name : key.ValueNames().value_or(std::vector<std::wstring>{}))
    if (const auto value = ReadRegValue(key, name)) text += FormatRegValueLine(name, *value);
  return WideToUtf8(text + L"\r\n");
}

bool ParseRegKeyFile(std::string_view bytes, const std::wstring& path,
                     std::vector<std::pair<std::wstring, RegistryValue>>& values) {
  return ParseKeyValues(bytes, path, values);
}

std::unique_ptr<RegistryKey> JournalRegistry::RootKey(uint32_t root) {
  auto key = inner_.RootKey(root);
  for (const RegistryRootName& name : kRegistryRoots)
    if (key && name.key == root) return std::make_unique<JournalKey>(*this, name.longName, std::move(key));
  return key;
}

std::unique_ptr<RegistryKey> JournalRegistry::Open(const std::wstring& path) {
  return OpenRegistryPath(inner_, path, kKeyRead);
}

void JournalRegistry::BeforeKeyCreated(const std::wstring& path) {
  JournalEntry* entry = entry_();
  if (!entry || !entry->FirstTime(L"key\n" + FoldedRegName(path))) return;
  if (!Open(path)) entry->Append({JournalKind::kNewKey, {path}});
}

void JournalRegistry::BeforeKeyDeleted(const std::wstring& path) {
  JournalEntry* entry = entry_();
  if (!entry || !entry->FirstTime(L"key\n" + FoldedRegName(path))) return;
  auto key = Open(path);
  if (!key) return;
  const std::wstring copy = entry->NewSavedCopyPath(path.substr(path.find_last_of(L'\\') + 1) + L".reg");
  if (!copy.empty() && entry->SaveBytes(copy, RegKeyFile(path, *key)))
    entry->Append({JournalKind::kGoneKey, {path, copy}});
}

void JournalRegistry::BeforeValueChange(const std::wstring& path, const std::wstring& name) {
  JournalEntry* entry = entry_();
  if (!entry || !entry->FirstTime(L"value\n" + FoldedRegName(path) + L"\n" + FoldedRegName(name))) return;
  auto key = Open(path);
  const auto value = key ? ReadRegValue(*key, name) : std::nullopt;
  entry->Append({JournalKind::kValue, {path, name, value ? RegValueLine(name, *value) : std::wstring()}});
}

}  // namespace zv
