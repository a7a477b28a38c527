/*
 * Notes registry changes in the open journal entry just before they happen, and turns one key into
 * .reg text and back. RootKey hands out keys that call the Before... methods of this object; each
 * asks entry_ for the entry of the moment, so nothing is noted while there is none. What these
 * methods look up goes through inner_ directly, past the watching. Undo reads the same records
 * back, so the meaning of their fields has to stay in step with it.
 */
#include "journal/JournalRegistry.h"

#include "platform/regstore/RegFileFormat.h"
#include "platform/regstore/RegHive.h"
#include "platform/Text.h"

namespace zv {
namespace {


// Fails for an unknown root, bytes that do not parse, or a file without this key. `values` is
// replaced on success and keeps its contents on failure.
bool ParseKeyValues(std::string_view bytes, const std::wstring& path,
                    std::vector<std::pair<std::wstring, RegistryValue>>& values) {
  RegHive hive;
  const RegistryPath parts = SplitRegistryPath(path);
  if (!parts.root || !ParseRegFile(bytes, hive)) return false;
  const auto node = RegHive::Find(hive.Root(parts.root->key), parts.rest);
  if (!node) return false;
  values = node->values;
  return true;
}

}  // namespace

std::string RegKeyFile(const std::wstring& path, RegistryKey& key) {
  std::wstring text = std::wstring(kRegFileHeader) + L"\r\n\r\n[" + path + L"]\r\n";
  for (const std::wstring& name : key.ValueNames().value_or(std::vector<std::wstring>{}))
    if (const auto value = ReadRegValue(key, name)) text += FormatRegValueLine(name, *value);
  return WideToUtf8(text + L"\r\n");
}

bool ParseRegKeyFile(std::string_view bytes, const std::wstring& path,
                     std::vector<std::pair<std::wstring, RegistryValue>>& values) {
  return ParseKeyValues(bytes, path, values);
}

std::unique_ptr<RegistryKey> JournalRegistry::RootKey(uint32_t root) {
  return WatchedRootKey(inner_, root, *this);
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
  // The copy is named after the last part of the path: HKCU\Software\Foo gives Foo.reg. A path
  // without a backslash is used whole, as npos + 1 wraps to 0.
  const std::wstring copy = entry->NewSavedCopyPath(path.substr(path.find_last_of(L'\\') + 1) + L".reg");
  if (copy.empty()) return;
  const std::string bytes = RegKeyFile(path, *key);
  // The copy is written before the line that names it, so a kGoneKey line never points to a copy
  // not yet saved. The hash is of the very bytes saved.
  if (entry->SaveBytes(copy, bytes)) entry->Append({JournalKind::kGoneKey, {path, copy, HashText(bytes)}});
  else entry->Lost(path);
}

void JournalRegistry::BeforeValueChange(const std::wstring& path, const std::wstring& name) {
  JournalEntry* entry = entry_();
  if (!entry || !entry->FirstTime(L"value\n" + FoldedRegName(path) + L"\n" + FoldedRegName(name))) return;
  auto key = Open(path);
  // A missing key and a missing value both give an empty line, which undo takes as "delete the
  // value".
  const auto value = key ? ReadRegValue(*key, name) : std::nullopt;
  entry->Append({JournalKind::kValue, {path, name, value ? RegValueLine(name, *value) : std::wstring()}});
}

}  // namespace zv
