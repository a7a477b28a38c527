#pragma once
// The keys and values of a registry kept in a file, held in memory.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/RegistryService.h"

namespace zv {

// Registry names compare without letter case, as Windows compares them.
int CompareRegNames(std::wstring_view a, std::wstring_view b);
inline bool SameRegName(std::wstring_view a, std::wstring_view b) { return CompareRegNames(a, b) == 0; }

struct RegNode {
  std::wstring name;
  // In the order they were made, as the registry lists them.
  std::vector<std::pair<std::wstring, RegistryValue>> values;
  // Sorted by name without letter case, as the registry lists them.
  std::vector<std::shared_ptr<RegNode>> subKeys;
  // Set when the key is deleted, so that keys still open on it fail.
  bool deleted = false;
  // How many levels below its predefined key it lies.
  size_t depth = 0;

  std::shared_ptr<RegNode> FindSubKey(std::wstring_view subKey) const;
  // The sub-key, made when missing.
  std::shared_ptr<RegNode> AddSubKey(const std::wstring& subKey);
  // Removes the sub-key with everything below it.
  bool RemoveSubKey(std::wstring_view subKey);

  const RegistryValue* FindValue(std::wstring_view valueName) const;
  // An existing value keeps the case of its name.
  void SetValue(const std::wstring& valueName, RegistryValue value);
  bool RemoveValue(std::wstring_view valueName);
};

// Windows keeps no key deeper than this below its predefined key.
inline constexpr size_t kMaxKeyDepth = 512;

// Names that Windows accepts (a key name of 1 to 255 characters, a value
// name of up to 16383) and that the file can hold: no line breaks and no zero
// characters.
bool IsValidKeyName(std::wstring_view name);
bool IsValidValueName(std::wstring_view name);

// Splits a key path at '\'. Repeated and trailing separators are skipped; a
// leading one makes the path invalid (false), as on Windows.
bool SplitKeyPath(std::wstring_view path, std::vector<std::wstring>& names);
// `base` + "\" + each name of `path`; false when SplitKeyPath refuses it.
bool JoinKeyPath(const std::wstring& base, std::wstring_view path, std::wstring& joined);
// A name or path with its letters folded, to index names that compare
// without letter case.
std::wstring FoldedRegName(std::wstring_view name);

// The seven predefined keys with everything below them.
class RegHive {
 public:
  RegHive();
  // nullptr for a number that is not a predefined key.
  std::shared_ptr<RegNode> Root(uint32_t key) const;
  // Follows `path` from `from`; nullptr when a key on the way is missing.
  static std::shared_ptr<RegNode> Find(std::shared_ptr<RegNode> from, std::wstring_view path);

 private:
  std::array<std::shared_ptr<RegNode>, std::size(kRegistryRoots)> roots_;
};

}  // namespace zv
