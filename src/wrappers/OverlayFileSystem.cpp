/*
 * Keeps changes as nodes in a map sorted by path key, where a node of kind kMissing marks
 * something as removed. Queries go through Find first and reach the file system below only when it
 * returns nullptr. Changes are checked against that combined view and then stored by Put, mostly
 * by way of WriteBytes. Nodes are replaced but not erased, since dropping a removal mark would
 * bring back the file below.
 */
#include "wrappers/OverlayFileSystem.h"

#include <algorithm>

#include "platform/LargeFile.h"
#include "platform/PathKeys.h"

namespace zv {
namespace {

// Made-up identities and write times stay clear of the real ones.
constexpr uint64_t kOverlayVolume = ~uint64_t{0};
constexpr int64_t kOverlayTimeBase = int64_t{1} << 62;

}  // namespace

// Without a node of its own, a path takes its answer from the nearest recorded parent. If "a/b"
// was removed, "a/b/c/d" finds nothing at "a/b/c", then the mark at "a/b", and is missing as well.
// A parent that is a folder here leaves the decision to the file system below.
const OverlayFileSystem::Node* OverlayFileSystem::Find(const std::wstring& key) const {
  static const Node kRemoved;
  if (nodes_.empty()) return nullptr;
  const auto it = nodes_.find(key);
  if (it != nodes_.end()) return &it->second;
  for (std::wstring parent = ParentPathKey(key); !parent.empty(); parent = ParentPathKey(parent)) {
    const auto above = nodes_.find(parent);
    if (above != nodes_.end()) return above->second.kind == Kind::kFolder ? nullptr : &kRemoved;
  }
  return nullptr;
}

OverlayFileSystem::Kind OverlayFileSystem::KindOf(const std::wstring& path) {
  if (const Node* node = Find(PathKeyOf(path))) return node->kind;
  if (inner_.FolderExists(path)) return Kind::kFolder;
  return inner_.FileExists(path) ? Kind::kFile : Kind::kMissing;
}

bool OverlayFileSystem::ParentExists(const std::wstring& key) {
  const std::wstring parent = ParentPathKey(key);
  return IsRootPathKey(parent) || KindOf(parent) == Kind::kFolder;
}

// Replaces the whole node, so a rewritten file gets a new identity and a later write time: the
// third call gives serial 3 and the time base plus 3.
void OverlayFileSystem::Put(const std::wstring& path, Kind kind, std::string bytes) {
  ++serial_;
  nodes_[PathKeyOf(path)] =
      Node{kind, NameOfPath(path), std::move(bytes), serial_, kOverlayTimeBase + static_cast<int64_t>(serial_)};
}

// What is no plain file below (a device, a FIFO) is refused as the file
// system below refuses it, so that a dry run logs what a real run would.
bool OverlayFileSystem::WriteBytes(const std::wstring& path, std::string bytes, std::optional<int64_t> writeTime) {
  const std::wstring key = PathKeyOf(path);
  const Kind kind = KindOf(path);
  if (kind == Kind::kFolder || (kind == Kind::kFile && !IsPlainFile(path)) || !ParentExists(key)) return false;
  Put(path, Kind::kFile, std::move(bytes));
  // Has to follow Put, which sets a made-up time of its own.
  if (writeTime) nodes_[key].writeTime = *writeTime;
  return true;
}

ReadResult OverlayFileSystem::ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) {
  const Node* node = Find(PathKeyOf(path));
  if (!node) return inner_.ReadWholeFileLarge(path, bytes);
  // Clears what the caller's buffer held, so a missing file leaves it empty and Append starts at
  // the front.
  bytes.Resize(0);
  if (node->kind != Kind::kFile) return ReadResult::kMissing;
  bytes.Append(node->bytes);
  return ReadResult::kOk;
}

ReadResult OverlayFileSystem::ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  const Node* node = Find(PathKeyOf(path));
  if (!node) return inner_.ReadWholeFile(path, bytes);
  if (node->kind != Kind::kFile) return ReadResult::kMissing;
  bytes = node->bytes;
  return ReadResult::kOk;
}

bool OverlayFileSystem::WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  return WriteBytes(path, std::string(bytes));
}

bool OverlayFileSystem::AppendToFile(const std::wstring& path, std::string_view bytes) {
  std::string content;
  // A missing file leaves the content empty and is created by the write. An unreadable one must
  // stop here, or the appended bytes alone would replace it.
  if (ReadWholeFile(path, content) == ReadResult::kUnreadable) return false;
  return WriteBytes(path, content.append(bytes));
}

bool OverlayFileSystem::AppendFileContents(const std::wstring& source, const std::wstring& target,
                                           bool createTarget) {
  if (PathKeyOf(source) == PathKeyOf(target)) return false;
  std::string added, content;
  if (ReadWholeFile(source, added) != ReadResult::kOk) return false;
  const ReadResult existing = ReadWholeFile(target, content);
  if (existing == ReadResult::kUnreadable || (existing == ReadResult::kMissing && !createTarget)) return false;
  return WriteBytes(target, content + added);
}

bool OverlayFileSystem::FileExists(const std::wstring& path) { return KindOf(path) == Kind::kFile; }

bool OverlayFileSystem::FolderExists(const std::wstring& path) { return KindOf(path) == Kind::kFolder; }

bool OverlayFileSystem::IsPlainFile(const std::wstring& path) {
  const Node* node = Find(PathKeyOf(path));
  return node ? node->kind == Kind::kFile : inner_.IsPlainFile(path);
}

std::optional<std::vector<FolderEntry>> OverlayFileSystem::TryListFolder(const std::wstring& folder) {
  const std::wstring key = PathKeyOf(folder);
  const Node* own = Find(key);
  if (own && own->kind != Kind::kFolder) return std::nullopt;
  std::vector<FolderEntry> entries;
  // A folder with a node of its own may also exist below, when it was removed and made again
  // during the run. A failed listing below matters only if the overlay has no such folder itself.
  if (!own || inner_.FolderExists(folder)) {
    auto listed = inner_.TryListFolder(folder);
    if (!listed && !own) return std::nullopt;
    if (listed) entries = std::move(*listed);
  }
  // Entries made or removed here replace those of the file system below.
  const std::wstring prefix = key == L"/" ? key : key + L"/";
  [[maybe_unused]] bool changed = false;  // Windows keeps the system's order
  // Keys with the same prefix lie next to each other in the sorted map, so the loop can end at the
  // first one that differs. Those with a further slash are deeper: for the prefix "x/", "x/y" is
  // an entry and "x/y/z" is not.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it) {
    if (it->first.find(L'/', prefix.size()) != std::wstring::npos) continue;
    const std::wstring childKey = it->first;
    // Compared by key and not by spelling, and dropped for changed files too, so that a file
    // rewritten here is not listed twice.
    std::erase_if(entries, [&](const FolderEntry& e) { return PathKeyOf(folder + L"/" + e.name) == childKey; });
    if (it->second.kind != Kind::kMissing)
      entries.push_back({it->second.name, it->second.kind == Kind::kFolder, false, false, false});
    changed = true;
  }
#ifndef _WIN32
  if (changed) std::sort(entries.begin(), entries.end(), ListsBefore);
#endif
  return entries;
}

bool OverlayFileSystem::CreateFolder(const std::wstring& path) {
  const Kind kind = KindOf(path);
  // A folder already there counts as success, a file of that name as failure.
  if (kind != Kind::kMissing) return kind == Kind::kFolder;
  if (!ParentExists(PathKeyOf(path))) return false;
  Put(path, Kind::kFolder);
  return true;
}

CopyResult OverlayFileSystem::CopySingleFile(const std::wstring& source, const std::wstring& target,
                                             bool failIfExists) {
  if (PathKeyOf(source) == PathKeyOf(target)) return CopyResult::kFailed;
  std::string bytes;
  if (ReadWholeFile(source, bytes) != ReadResult::kOk) return CopyResult::kFailed;
  // A folder at the target passes both checks below and is refused by WriteBytes, which makes it
  // kFailed and not kTargetExists.
  const Kind existing = KindOf(target);
  if (existing == Kind::kFile && failIfExists) return CopyResult::kTargetExists;
  // WriteBytes checks the parent again, but returns only false; asking here lets the caller tell a
  // missing folder from other failures.
  if (!ParentExists(PathKeyOf(target))) return CopyResult::kPathNotFound;
  const auto time = LastWriteTime(source);
  return WriteBytes(target, std::move(bytes), time) ? CopyResult::kCopied : CopyResult::kFailed;
}

bool OverlayFileSystem::DeleteSingleFile(const std::wstring& path) {
  if (KindOf(path) != Kind::kFile) return false;
  Put(path, Kind::kMissing);
  return true;
}

// A copy that may not replace, then the source gone: the copy already
// refuses a target that is there, a file or a folder.
bool OverlayFileSystem::MoveSingleFile(const std::wstring& source, const std::wstring& target) {
  if (CopySingleFile(source, target, true) != CopyResult::kCopied) return false;
  Put(source, Kind::kMissing);
  return true;
}

bool OverlayFileSystem::RemoveEmptyFolder(const std::wstring& path) {
  if (KindOf(path) != Kind::kFolder) return false;
  // Lists through the overlay, so files deleted earlier in the run no longer count and a folder
  // emptied here can be removed.
  const auto entries = TryListFolder(path);
  if (!entries || !entries->empty()) return false;
  Put(path, Kind::kMissing);
  return true;
}

// Does not ask for an empty folder, since what shows up under a link belongs to its target. The
// mark also hides those entries, through the parent search in Find.
bool OverlayFileSystem::RemoveFolderLink(const std::wstring& path) {
  if (KindOf(path) != Kind::kFolder) return false;
  Put(path, Kind::kMissing);
  return true;
}

// Attributes are not recorded; the result only says whether there is something at the path.
bool OverlayFileSystem::ClearAttributes(const std::wstring& path) { return KindOf(path) != Kind::kMissing; }

bool OverlayFileSystem::CreateEmptyFile(const std::wstring& path, bool truncate) {
  const Kind kind = KindOf(path);
  // A folder gets past this test and is refused by WriteBytes.
  if (kind == Kind::kFile && !truncate) return false;
  return WriteBytes(path, {});
}

std::optional<FileIdentity> OverlayFileSystem::IdentityOf(const std::wstring& path) {
  const Node* node = Find(PathKeyOf(path));
  if (!node) return inner_.IdentityOf(path);
  if (node->kind == Kind::kMissing) return std::nullopt;
  // The serial belongs to one Put, so two paths written here never share an identity, and a moved
  // file has a new one.
  return FileIdentity{kOverlayVolume, node->serial};
}

std::optional<int64_t> OverlayFileSystem::LastWriteTime(const std::wstring& path) {
  const Node* node = Find(PathKeyOf(path));
  if (!node) return inner_.LastWriteTime(path);
  // Only files report a time; a folder made here has one in its node but gives nothing.
  if (node->kind != Kind::kFile) return std::nullopt;
  return node->writeTime;
}

std::unique_ptr<FileLock> OverlayFileSystem::LockForChange(const std::wstring&) { return std::make_unique<FileLock>(); }

}  // namespace zv
