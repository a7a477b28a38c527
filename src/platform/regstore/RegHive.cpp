/*
 * Holds the registry as a tree of shared nodes and keeps its naming rules. Lookups split a path
 * into names and go down one level per name. Because nodes are shared, a key that is still open
 * keeps its node after the node leaves the tree, and the deleted flag tells it so. AddSubKey
 * checks neither names nor depth; that is left to its caller.
 */
#include "platform/regstore/RegHive.h"

#include <algorithm>

#include "platform/Text.h"

namespace zv {
namespace {

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

bool HasNoLineBreakOrZero(std::wstring_view name) {
  // The length 3 is given because the zero is one of the characters searched for; taken as a plain
  // C string, the set would end before it.
  return name.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring_view::npos;
}

void MarkDeleted(RegNode& node) {
  node.deleted = true;
  for (auto& sub : node.subKeys) MarkDeleted(*sub);
}

template <typename Items, typename NameOf>
auto FindByName(Items& items, std::wstring_view name, NameOf nameOf) {
  return std::find_if(items.begin(), items.end(), [&](const auto& item) { return SameRegName(nameOf(item), name); });
}

const std::wstring& NodeName(const std::shared_ptr<RegNode>& node) { return node->name; }
const std::wstring& ValueName(const std::pair<std::wstring, RegistryValue>& value) { return value.first; }

}  // namespace

int CompareRegNames(std::wstring_view a, std::wstring_view b) { return CompareNoCase(a, b, CharToUpper); }

std::shared_ptr<RegNode> RegNode::FindSubKey(std::wstring_view subKey) const {
  const auto it = FindByName(subKeys, subKey, NodeName);
  return it == subKeys.end() ? nullptr : *it;
}

std::shared_ptr<RegNode> RegNode::AddSubKey(const std::wstring& subKey) {
  if (auto existing = FindSubKey(subKey)) return existing;
  auto node = std::make_shared<RegNode>();
  node->name = subKey;
  node->depth = depth + 1;
  // Finds the first name that does not sort before the new one, which keeps the list sorted: Beta
  // goes between alpha and Gamma.
  const auto at = std::lower_bound(subKeys.begin(), subKeys.end(), subKey, [](const auto& item, const std::wstring& n) {
    return CompareRegNames(item->name, n) < 0;
  });
  subKeys.insert(at, node);
  return node;
}

bool RegNode::RemoveSubKey(std::wstring_view subKey) {
  const auto it = FindByName(subKeys, subKey, NodeName);
  if (it == subKeys.end()) return false;
  // Marked before the erase, which may drop the last reference to the node.
  MarkDeleted(**it);
  subKeys.erase(it);
  return true;
}

const RegistryValue* RegNode::FindValue(std::wstring_view valueName) const {
  const auto it = FindByName(values, valueName, ValueName);
  // Points into the vector, so it holds only until a value is added or removed.
  return it == values.end() ? nullptr : &it->second;
}

void RegNode::SetValue(const std::wstring& valueName, RegistryValue value) {
  const auto it = FindByName(values, valueName, ValueName);
  if (it != values.end())
    it->second = std::move(value);
  else
    values.emplace_back(valueName, std::move(value));
}

bool RegNode::RemoveValue(std::wstring_view valueName) {
  const auto it = FindByName(values, valueName, ValueName);
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

bool IsValidKeyName(std::wstring_view name) {
  return !name.empty() && name.size() <= kMaxKeyNameLength && HasNoLineBreakOrZero(name);
}

// Unlike a key name it may be empty: that is the key's default value, written as @ in the file.
bool IsValidValueName(std::wstring_view name) {
  return name.size() <= kMaxValueNameLength && HasNoLineBreakOrZero(name);
}

bool SplitKeyPath(std::wstring_view path, std::vector<std::wstring>& names) {
  names.clear();
  if (!path.empty() && path[0] == L'\\') return false;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

RegHive::RegHive() {
  for (size_t i = 0; i < roots_.size(); ++i) {
    roots_[i] = std::make_shared<RegNode>();
    roots_[i]->name = kRegistryRoots[i].longName;
  }
}

std::shared_ptr<RegNode> RegHive::Root(uint32_t key) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (kRegistryRoots[i].key == key) return roots_[i];
  return nullptr;
}

std::shared_ptr<RegNode> RegHive::Find(std::shared_ptr<RegNode> from, std::wstring_view path) {
  std::vector<std::wstring> names;
  if (!SplitKeyPath(path, names)) return nullptr;
  for (const auto& name : names) {
    if (!from) break;
    from = from->FindSubKey(name);
  }
  return from;
}

bool JoinKeyPath(const std::wstring& base, std::wstring_view path, std::wstring& joined) {
  std::vector<std::wstring> names;
  if (!SplitKeyPath(path, names)) return false;
  // Set only after the split passed, so a refused path leaves joined as it was.
  joined = base;
  for (const std::wstring& name : names) joined += L"\\" + name;
  return true;
}

std::wstring FoldedRegName(std::wstring_view name) {
  std::wstring folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), CharToLower);
  return folded;
}

}  // namespace zv
