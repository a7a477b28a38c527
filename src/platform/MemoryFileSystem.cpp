#include "platform/MemoryFileSystem.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"

namespace zv {
namespace {

#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

// The path with '/' separators, "." and ".." resolved, no trailing separator.
std::wstring KeyOf(const std::wstring& path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  const auto flush = [&] {
    if (part == L"..") {
      if (parts.size() > 1) parts.pop_back();
    } else if (part != L"." && (!part.empty() || parts.empty())) {
      parts.push_back(part);
    }
    part.clear();
  };
  for (const wchar_t c : path) {
    if (c == L'\\' || c == L'/')
      flush();
    else
      part += kNamesIgnoreCase ? CharToLower(c) : c;
  }
  flush();
  std::wstring key;
  for (size_t i = 0; i < parts.size(); ++i) key += (i ? L"/" : L"") + parts[i];
  return key.empty() && !path.empty() ? L"/" : key;
}

std::wstring ParentKey(const std::wstring& key) {
  const size_t slash = key.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
}

// "" (the parent of "/x"), "C:" and "/" stand for roots, which always exist.
bool IsRoot(const std::wstring& key) { return key.empty() || key == L"/" || key.find(L'/') == std::wstring::npos; }

std::wstring NameOf(const std::wstring& path) {
  std::wstring trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == L'/' || trimmed.back() == L'\\')) trimmed.pop_back();
  return trimmed.substr(trimmed.find_last_of(L"/\\") + 1);
}

bool LessNoCase(const FolderEntry& a, const FolderEntry& b) {
  const auto lower = [](const std::wstring& s) {
    std::wstring l = s;
    std::transform(l.begin(), l.end(), l.begin(), CharToLower);
    return l;
  };
  const std::wstring x = lower(a.name);
  const std::wstring y = lower(b.name);
  return x != y ? x < y : a.name < b.name;
}

}  // namespace

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::wstring& path) {
  const auto it = nodes_.find(KeyOf(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

MemoryFileSystem::Node* MemoryFileSystem::FindFile(const std::wstring& path) {
  Node* node = Find(path);
  return node && !node->isFolder ? node : nullptr;
}

bool MemoryFileSystem::HasParentFolder(const std::wstring& key) {
  const std::wstring parent = ParentKey(key);
  if (IsRoot(parent)) return true;
  const auto it = nodes_.find(parent);
  return it != nodes_.end() && it->second.isFolder;
}

MemoryFileSystem::Node& MemoryFileSystem::Add(const std::wstring& path, bool isFolder) {
  Node& node = nodes_[KeyOf(path)];
  node = Node{NameOf(path), isFolder, false, {}, 0, nextIndex_++};
  Touch(node);
  return node;
}

MemoryFileSystem::Node* MemoryFileSystem::FileToWrite(const std::wstring& path) {
  if (Node* node = Find(path)) return node->isFolder || node->readOnly ? nullptr : node;
  return HasParentFolder(KeyOf(path)) ? &Add(path, false) : nullptr;
}

void MemoryFileSystem::PutFile(const std::wstring& path, std::string_view bytes, bool readOnly) {
  const std::wstring key = KeyOf(path);
  const std::wstring parent = ParentKey(key);
  if (!IsRoot(parent)) CreateFolderPath(*this, path.substr(0, path.find_last_of(L"/\\")));
  Node& node = Add(path, false);
  node.bytes = bytes;
  node.readOnly = readOnly;
}

std::optional<std::string> MemoryFileSystem::FileBytes(const std::wstring& path) const {
  const auto it = nodes_.find(KeyOf(path));
  if (it == nodes_.end() || it->second.isFolder) return std::nullopt;
  return it->second.bytes;
}

ReadResult MemoryFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) {
  const Node* node = FindFile(path);
  bytes = node ? node->bytes : std::string();
  return node ? ReadResult::kOk : ReadResult::kMissing;
}

bool MemoryFileSystem::WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  Node* node = FileToWrite(path);
  if (!node) return false;
  node->bytes = bytes;
  Touch(*node);
  return true;
}

bool MemoryFileSystem::AppendToFile(const std::wstring& path, std::string_view bytes) {
  Node* node = FileToWrite(path);
  if (!node) return false;
  node->bytes += bytes;
  Touch(*node);
  return true;
}

bool MemoryFileSystem::AppendFileContents(const std::wstring& source, const std::wstring& target,
                                          bool createTarget) {
  const Node* from = FindFile(source);
  if (!from || (!createTarget && !FindFile(target))) return false;
  if (KeyOf(source) == KeyOf(target)) return false;
  return AppendToFile(target, from->bytes);
}

bool MemoryFileSystem::FileExists(const std::wstring& path) { return FindFile(path) != nullptr; }

bool MemoryFileSystem::FolderExists(const std::wstring& path) {
  const std::wstring key = KeyOf(path);
  if (IsRoot(key)) return true;
  const Node* node = Find(path);
  return node && node->isFolder;
}

std::optional<std::vector<FolderEntry>> MemoryFileSystem::TryListFolder(const std::wstring& folder) {
  if (!FolderExists(folder)) return std::nullopt;
  const std::wstring key = KeyOf(folder);
  const std::wstring parent = key == L"/" ? std::wstring() : key;
  std::vector<FolderEntry> entries;
  for (const auto& [childKey, node] : nodes_) {
    if (ParentKey(childKey) != parent || childKey == key) continue;
    entries.push_back({node.name, node.isFolder, !node.name.empty() && node.name[0] == L'.', node.readOnly, false});
  }
  std::sort(entries.begin(), entries.end(), LessNoCase);
  return entries;
}

bool MemoryFileSystem::CreateFolder(const std::wstring& path) {
  if (FolderExists(path)) return true;
  if (Find(path) || !HasParentFolder(KeyOf(path))) return false;
  Add(path, true);
  return true;
}

CopyResult MemoryFileSystem::CopySingleFile(const std::wstring& source, const std::wstring& target,
                                            bool failIfExists) {
  const Node* from = FindFile(source);
  if (!from) return CopyResult::kFailed;
  if (!HasParentFolder(KeyOf(target))) return CopyResult::kPathNotFound;
  if (Find(target) && failIfExists) return CopyResult::kTargetExists;
  if (KeyOf(source) == KeyOf(target)) return CopyResult::kFailed;
  Node* to = FileToWrite(target);
  if (!to) return CopyResult::kFailed;
  to->bytes = from->bytes;
  to->readOnly = from->readOnly;
  to->writeTime = from->writeTime;
  return CopyResult::kCopied;
}

bool MemoryFileSystem::DeleteSingleFile(const std::wstring& path) {
  const Node* node = FindFile(path);
  if (!node || node->readOnly) return false;
  nodes_.erase(KeyOf(path));
  return true;
}

bool MemoryFileSystem::RemoveEmptyFolder(const std::wstring& path) {
  const Node* node = Find(path);
  if (!node || !node->isFolder || !TryListFolder(path)->empty()) return false;
  nodes_.erase(KeyOf(path));
  return true;
}

bool MemoryFileSystem::RemoveFolderLink(const std::wstring&) { return false; }

bool MemoryFileSystem::ClearAttributes(const std::wstring& path) {
  Node* node = Find(path);
  if (!node) return false;
  node->readOnly = false;
  return true;
}

bool MemoryFileSystem::CreateEmptyFile(const std::wstring& path, bool truncate) {
  if (Find(path) && !truncate) return false;
  Node* node = FileToWrite(path);
  if (!node) return false;
  node->bytes.clear();
  Touch(*node);
  return true;
}

std::optional<FileIdentity> MemoryFileSystem::IdentityOf(const std::wstring& path) {
  const std::wstring key = KeyOf(path);
  if (IsRoot(key)) return FileIdentity{0, 0};
  const Node* node = Find(path);
  if (!node) return std::nullopt;
  return FileIdentity{0, node->index};
}

std::optional<int64_t> MemoryFileSystem::LastWriteTime(const std::wstring& path) {
  const Node* node = FindFile(path);
  return node ? std::optional<int64_t>(node->writeTime) : std::nullopt;
}

}  // namespace zv
