#pragma once
// The registry of an application that keeps a journal: before the first
// change of each value it notes the value's old .reg line, before a key is
// made it notes that it was missing, and before a key is deleted it saves
// the key's values as a .reg file in the entry. Without an open entry every
// call simply passes through.

#include <functional>
#include <memory>

#include "journal/JournalEntry.h"
#include "wrappers/RegistryWatch.h"

namespace zv {

class JournalRegistry : public RegistryService, private RegistryWatcher {
 public:
  JournalRegistry(RegistryService& inner, std::function<JournalEntry*()> entry)
      : inner_(inner), entry_(std::move(entry)) {}

  std::unique_ptr<RegistryKey> RootKey(uint32_t root) override;
  std::optional<std::wstring> Flush() override { return inner_.Flush(); }

 private:
  void BeforeKeyCreated(const std::wstring& path) override;
  void BeforeKeyDeleted(const std::wstring& path) override;
  void BeforeValueChange(const std::wstring& path, const std::wstring& name) override;

  std::unique_ptr<RegistryKey> Open(const std::wstring& path);

  RegistryService& inner_;
  std::function<JournalEntry*()> entry_;
};

// A .reg file of one key and its values, and back.
std::string RegKeyFile(const std::wstring& path, RegistryKey& key);
bool ParseRegKeyFile(std::string_view bytes, const std::wstring& path,
                     std::vector<std::pair<std::wstring, RegistryValue>>& values);

}  // namespace zv
