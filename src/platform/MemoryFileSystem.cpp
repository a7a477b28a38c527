/*
 * Keeps files and folders as nodes in one flat map, indexed by path key; there are no links
 * between parent and child, so both are found by comparing keys. The writing methods get their
 * node from FileToWrite, which applies the folder and read-only rules, and then change its bytes.
 * Write times come from a counter that each Touch raises by one, so they give the order of changes
 * and not the time of day.
 */
#include "platform/MemoryFileSystem.h"

#include <algorithm>
#include <vector>

#include "platform/PathKeys.h"
#include "platform/Text.h"

namespace zv {

// The pointer stays good while other nodes are added, as std::map does not move its elements; the
// copying methods hold a source node while the target is made. Erasing the node ends it.
MemoryFileSystem::Node* MemoryFileSystem::Find(const std::wstring& path) {
  const auto it = nodes_.find(PathKeyOf(path));
  return it == nodes_.end() ? nullptr : &it->second;
}

MemoryFileSystem::Node* MemoryFileSystem::FindFile(const std::wstring& path) {
  Node* node = Find(path);
  return node && !node->isFolder ? node : nullptr;
}

// Takes a key, not a path. "/a" has the parent "" and passes without a node; "/a/b" needs a folder
// node at "/a".
bool MemoryFileSystem::HasParentFolder(const std::wstring& key) {
  const std::wstring parent = ParentPathKey(key);
  if (IsRootPathKey(parent)) return true;
  const auto it = nodes_.find(parent);
  return it != nodes_.end() && it->second.isFolder;
}

MemoryFileSystem::Node& MemoryFileSystem::Add(const std::wstring& path, bool isFolder) {
  Node& node = nodes_[PathKeyOf(path)];
  // Replaces a node already there as a whole: it gets a new index, so a new identity, and loses
  // its read-only flag.
  node = Node{NameOfPath(path), isFolder, false, {}, 0, nextIndex_++};
  Touch(node);
  return node;
}

// An existing file comes back with its bytes, index and time unchanged, as appending needs;
// callers that replace the bytes do so themselves.
MemoryFileSystem::Node* MemoryFileSystem::FileToWrite(const std::wstring& path) {
  if (Node* node = Find(path)) return node->isFolder || node->readOnly ? nullptr : node;
  return HasParentFolder(PathKeyOf(path)) ? &Add(path, false) : nullptr;
}

void MemoryFileSystem::PutFile(const std::wstring& path, std::string_view bytes, bool readOnly) {
  const std::wstring key = PathKeyOf(path);
  const std::wstring parent = ParentPathKey(key);
  // Skipped below a root: "x" has no separator, so the cut would hand over the file's own name as
  // a folder.
  if (!IsRootPathKey(parent)) CreateFolderPath(*this, path.substr(0, path.find_last_of(L"/\\")));
  Node& node = Add(path, false);
  node.bytes = bytes;
  node.readOnly = readOnly;
}

std::optional<std::string> MemoryFileSystem::FileBytes(const std::wstring& path) const {
  const auto it = nodes_.find(PathKeyOf(path));
  if (it == nodes_.end() || it->second.isFolder) return std::nullopt;
  return it->second.bytes;
}

// A folder counts as missing too, and `bytes` is emptied whenever no file is found.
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
  // Compared by key, so two spellings of one file are refused as well.
  if (PathKeyOf(source) == PathKeyOf(target)) return false;
  return AppendToFile(target, from->bytes);
}

bool MemoryFileSystem::FileExists(const std::wstring& path) { return FindFile(path) != nullptr; }

bool MemoryFileSystem::FolderExists(const std::wstring& path) {
  const std::wstring key = PathKeyOf(path);
  if (IsRootPathKey(key)) return true;
  const Node* node = Find(path);
  return node && node->isFolder;
}

// Nothing for a missing folder or a file; an empty list for a folder without entries.
std::optional<std::vector<FolderEntry>> MemoryFileSystem::TryListFolder(const std::wstring& folder) {
  if (!FolderExists(folder)) return std::nullopt;
  const std::wstring key = PathKeyOf(folder);
  // The key of "/a" has the parent "", not "/", so the top folder is matched by "".
  const std::wstring parent = key == L"/" ? std::wstring() : key;
  std::vector<FolderEntry> entries;
  for (const auto& [childKey, node] : nodes_) {
    if (ParentPathKey(childKey) != parent || childKey == key) continue;
    entries.push_back({node.name, node.isFolder, !node.name.empty() && node.name[0] == L'.', node.readOnly, false});
  }
  std::sort(entries.begin(), entries.end(), ListsBefore);
  return entries;
}

// Makes one level only. A folder already there is a success, a file of that name a failure.
bool MemoryFileSystem::CreateFolder(const std::wstring& path) {
  if (FolderExists(path)) return true;
  if (Find(path) || !HasParentFolder(PathKeyOf(path))) return false;
  Add(path, true);
  return true;
}

// The order of the checks decides the answer: copying a file onto itself gives kTargetExists with
// failIfExists and kFailed without it.
CopyResult MemoryFileSystem::CopySingleFile(const std::wstring& source, const std::wstring& target,
                                            bool failIfExists) {
  const Node* from = FindFile(source);
  if (!from) return CopyResult::kFailed;
  if (!HasParentFolder(PathKeyOf(target))) return CopyResult::kPathNotFound;
  if (Find(target) && failIfExists) return CopyResult::kTargetExists;
  if (PathKeyOf(source) == PathKeyOf(target)) return CopyResult::kFailed;
  Node* to = FileToWrite(target);
  if (!to) return CopyResult::kFailed;
  to->bytes = from->bytes;
  to->readOnly = from->readOnly;
  // Replaces the time that Add gave a new target, so the copy keeps its source's time.
  to->writeTime = from->writeTime;
  return CopyResult::kCopied;
}

bool MemoryFileSystem::DeleteSingleFile(const std::wstring& path) {
  const Node* node = FindFile(path);
  if (!node || node->readOnly) return false;
  nodes_.erase(PathKeyOf(path));
  return true;
}

bool MemoryFileSystem::RemoveEmptyFolder(const std::wstring& path) {
  const Node* node = Find(path);
  // TryListFolder has a value here, as the node is known to be a folder.
  if (!node || !node->isFolder || !TryListFolder(path)->empty()) return false;
  nodes_.erase(PathKeyOf(path));
  return true;
}

bool MemoryFileSystem::RemoveFolderLink(const std::wstring&) { return false; }

bool MemoryFileSystem::ClearAttributes(const std::wstring& path) {
  Node* node = Find(path);
  if (!node) return false;
  node->readOnly = false;
  return true;
}

// Without `truncate` anything at the path, a folder included, makes this fail. With it an existing
// file keeps its index and so its identity.
bool MemoryFileSystem::CreateEmptyFile(const std::wstring& path, bool truncate) {
  if (Find(path) && !truncate) return false;
  Node* node = FileToWrite(path);
  if (!node) return false;
  node->bytes.clear();
  Touch(*node);
  return true;
}

std::optional<FileIdentity> MemoryFileSystem::IdentityOf(const std::wstring& path) {
  const std::wstring key = PathKeyOf(path);
  // Roots need no node, so they answer with index 0, which no node has: nextIndex_ starts at 1.
  if (IsRootPathKey(key)) return FileIdentity{0, 0};
  const Node* node = Find(path);
  if (!node) return std::nullopt;
  return FileIdentity{0, node->index};
}

std::optional<int64_t> MemoryFileSystem::LastWriteTime(const std::wstring& path) {
  const Node* node = FindFile(path);
  return node ? std::optional<int64_t>(node->writeTime) : std::nullopt;
}

}  // namespace zv
