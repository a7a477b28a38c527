#include "interpreter/FolderTrees.h"

#include <algorithm>
#include <set>

#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// Runs `visit` on every entry of `folder` in listing order. True when the
// folder could be listed and every visited entry succeeded; with
// `stopOnFailure` the walk ends at the first entry that failed.
template <typename Visit>
bool WalkFolder(FileSystem& files, const std::wstring& folder, bool stopOnFailure, Visit&& visit) {
  const auto entries = files.TryListFolder(folder);
  if (!entries) return false;
  bool ok = true;
  for (const FolderEntry& entry : *entries) {
    if (visit(entry)) continue;
    ok = false;
    if (stopOnFailure) break;
  }
  return ok;
}

// What a tree copy does with each file and sub-folder.
enum class TreeRule {
  kKeepExisting,     // copy what is missing, keep what is there
  kReplaceExisting,  // copy everything over what is there
  kUpdate,           // replace older files, copy what is missing
  kUpdateExisting,   // replace older files only
};

// One copy or update of a folder tree. It never walks into its own target
// (a folder copied into itself) nor into a folder it is already inside (a
// link back up the tree), so every walk ends and copies each file once.
// With `kept`, the files kept because the target already had them are
// added there.
class TreeCopy {
 public:
  TreeCopy(FileSystem& files, TreeRule rule, bool stopOnFailure, std::vector<KeptFile>* kept = nullptr)
      : files_(files), rule_(rule), stopOnFailure_(stopOnFailure), kept_(kept) {}

  bool Run(const std::wstring& source, const std::wstring& target) {
    if (!files_.FolderExists(source) || !CreateFolderPath(files_, target)) return false;
    targetRoot_ = files_.IdentityOf(target);
    return CopyFolder(source, target, files_.IdentityOf(source));
  }

 private:
  bool IsBeingWalked(const std::optional<FileIdentity>& folder) const {
    return folder && std::find(walking_.begin(), walking_.end(), *folder) != walking_.end();
  }

  bool MustSkip(const std::optional<FileIdentity>& folder) const {
    return (folder && folder == targetRoot_) || IsBeingWalked(folder);
  }

  bool CopyFolder(const std::wstring& source, const std::wstring& target, const std::optional<FileIdentity>& id) {
    if (MustSkip(id)) return true;
    if (id) walking_.push_back(*id);
    const bool ok = WalkFolder(files_, source, stopOnFailure_, [&](const FolderEntry& entry) {
      const std::wstring from = source + entry.name;
      const std::wstring to = target + entry.name;
      return entry.isFolder ? CopySubFolder(from + kSep, to + kSep) : CopyFile(from, to);
    });
    if (id) walking_.pop_back();
    return ok;
  }

  bool CopySubFolder(const std::wstring& source, const std::wstring& target) {
    const auto id = files_.IdentityOf(source);
    if (MustSkip(id)) return true;
    if (rule_ == TreeRule::kUpdateExisting && !files_.FolderExists(target)) return true;
    if (!files_.CreateFolder(target)) return false;
    // A target that is one of the folders being copied (a tree copied up
    // into its parent, holding a folder of its own name) would take the
    // copy into the source: it fails, so a move keeps its source.
    return !IsBeingWalked(files_.IdentityOf(target)) && CopyFolder(source, target, id);
  }

  bool CopyFile(const std::wstring& source, const std::wstring& target) const {
    switch (rule_) {
      case TreeRule::kKeepExisting:
        return CopyUnlessPresent(source, target);
      case TreeRule::kReplaceExisting:
        return Copied(source, target, false);
      case TreeRule::kUpdate:
      case TreeRule::kUpdateExisting:
        break;
    }
    if (!files_.FileExists(target)) return rule_ == TreeRule::kUpdateExisting || Copied(source, target, true);
    return !IsSourceNewer(files_, source, target) || Copied(source, target, false);
  }

  bool CopyUnlessPresent(const std::wstring& source, const std::wstring& target) const {
    // Trying the copy first spares a look-up for every new file.
    const CopyResult result = files_.CopySingleFile(source, target, true);
    if (result == CopyResult::kCopied) return true;
    if (result != CopyResult::kTargetExists || !files_.FileExists(target)) return false;
    if (kept_) kept_->push_back({source, target});
    return true;
  }

  bool Copied(const std::wstring& source, const std::wstring& target, bool failIfExists) const {
    return files_.CopySingleFile(source, target, failIfExists) == CopyResult::kCopied;
  }

  FileSystem& files_;
  TreeRule rule_;
  bool stopOnFailure_;
  std::vector<KeptFile>* kept_;
  std::optional<FileIdentity> targetRoot_;
  std::vector<FileIdentity> walking_;
};

// Source paths a deletion leaves, spelled as the walk spells them.
using KeptPaths = std::set<std::wstring>;

// A kept file, or a folder (ending with a separator) that holds one.
bool HoldsKept(const KeptPaths& kept, const std::wstring& path) {
  if (!IsPathSep(path.back())) return kept.contains(path);
  const auto it = kept.lower_bound(path);
  return it != kept.end() && it->starts_with(path);
}

bool DeleteTreeKeeping(FileSystem& files, const std::wstring& folder, const KeptPaths& kept, bool clearAttributes,
                       bool stopOnFailure, bool removeFolder);

// A link that leads to kept files stays, as they would be out of reach
// under the path they were reported by.
bool DeleteEntry(FileSystem& files, const std::wstring& path, const FolderEntry& entry, const KeptPaths& kept,
                 bool clearAttributes, bool stopOnFailure) {
  if (HoldsKept(kept, entry.isFolder ? path + kSep : path) && (entry.isLink || !entry.isFolder)) return true;
  if (entry.isLink) return entry.isFolder ? files.RemoveFolderLink(path) : files.DeleteSingleFile(path);
  if (clearAttributes) files.ClearAttributes(path);
  if (entry.isFolder) return DeleteTreeKeeping(files, path + kSep, kept, clearAttributes, stopOnFailure, true);
  return files.DeleteSingleFile(path);
}

// DeleteFolderTree that leaves the kept files and the folders holding them;
// they count as success.
bool DeleteTreeKeeping(FileSystem& files, const std::wstring& folder, const KeptPaths& kept, bool clearAttributes,
                       bool stopOnFailure, bool removeFolder) {
  if (!files.FolderExists(folder)) return false;
  const bool ok = WalkFolder(files, folder, stopOnFailure, [&](const FolderEntry& entry) {
    return DeleteEntry(files, folder + entry.name, entry, kept, clearAttributes, stopOnFailure);
  });
  return ok && (!removeFolder || HoldsKept(kept, folder) || files.RemoveEmptyFolder(folder));
}

// As the Windows file system matches: a name without a full stop also
// matches a mask that wants one at its end, so "*.*" is every file.
bool NameMatchesMask(const std::wstring& name, const std::wstring& mask) {
  if (WildcardMatch(name, mask)) return true;
  return name.find(L'.') == std::wstring::npos && WildcardMatch(name + L'.', mask);
}

std::wstring ParentFolder(std::wstring path) {
  while (path.size() > 1 && IsPathSep(path.back())) path.pop_back();
  return FolderOfPath(path);
}

}  // namespace

bool CopyFolderTree(FileSystem& files, const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool overwrite) {
  const TreeRule rule = overwrite ? TreeRule::kReplaceExisting : TreeRule::kKeepExisting;
  return TreeCopy(files, rule, stopOnFailure).Run(source, target);
}

bool UpdateFolderTree(FileSystem& files, const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool addMissing) {
  const TreeRule rule = addMissing ? TreeRule::kUpdate : TreeRule::kUpdateExisting;
  return TreeCopy(files, rule, stopOnFailure).Run(source, target);
}

bool MoveFolderTree(FileSystem& files, const std::wstring& source, const std::wstring& target, bool stopOnFailure,
                    bool overwrite, std::vector<KeptFile>& kept) {
  const TreeRule rule = overwrite ? TreeRule::kReplaceExisting : TreeRule::kKeepExisting;
  std::vector<KeptFile> keptHere;
  if (!TreeCopy(files, rule, stopOnFailure, &keptHere).Run(source, target)) return false;
  KeptPaths keptSources;
  for (const KeptFile& file : keptHere) keptSources.insert(file.source);
  DeleteTreeKeeping(files, source, keptSources, true, true, true);
  kept.insert(kept.end(), keptHere.begin(), keptHere.end());
  return true;
}

bool DeleteFolderTree(FileSystem& files, const std::wstring& folder, bool clearAttributes, bool stopOnFailure, bool removeFolder) {
  return DeleteTreeKeeping(files, folder, {}, clearAttributes, stopOnFailure, removeFolder);
}

std::vector<std::wstring> MatchingFiles(FileSystem& files, const std::wstring& mask) {
  const std::wstring folder = FolderOfPath(mask);
  const std::wstring name = mask.substr(folder.size());
  std::vector<std::wstring> matches;
  if (WildcardKind(name) == Wildcards::kNone) {
    if (files.FileExists(mask)) matches.push_back(mask);
    return matches;
  }
  if (folder.empty()) return matches;
  for (const FolderEntry& entry : ListFolder(files, folder))
    if (!entry.isFolder && NameMatchesMask(entry.name, name)) matches.push_back(folder + entry.name);
  return matches;
}

bool DeleteMatchingFiles(FileSystem& files, const std::wstring& mask) {
  bool ok = true;
  for (const std::wstring& file : MatchingFiles(files, mask)) ok = files.DeleteSingleFile(file) && ok;
  return ok;
}

bool CopyFileMakingPath(FileSystem& files, const std::wstring& source, const std::wstring& target, bool failIfExists) {
  CopyResult result = files.CopySingleFile(source, target, failIfExists);
  // Only a missing target folder is worth creating: a missing source would
  // leave an empty folder behind and fail again.
  if (result == CopyResult::kPathNotFound && files.FileExists(source) &&
      CreateFolderPath(files, FolderOfPath(target)))
    result = files.CopySingleFile(source, target, failIfExists);
  return result == CopyResult::kCopied;
}

bool IsSourceNewer(FileSystem& files, const std::wstring& source, const std::wstring& target) {
  const auto sourceTime = files.LastWriteTime(source);
  const auto targetTime = files.LastWriteTime(target);
  return sourceTime && targetTime && *sourceTime > *targetTime;
}

bool IsSameOrInside(FileSystem& files, const std::wstring& inner, const std::wstring& outer) {
  const auto outerId = files.IdentityOf(outer);
  if (!outerId) return false;
  // A folder yet to be made lies where its nearest existing ancestor does.
  std::wstring path = inner;
  auto id = files.IdentityOf(path);
  while (!id) {
    std::wstring parent = ParentFolder(path);
    if (parent.size() >= path.size()) return false;
    path = std::move(parent);
    id = files.IdentityOf(path);
  }
  // From there up through the file system's own parents, which neither links
  // nor ".." in the spelling can mislead.
  for (;;) {
    if (id == outerId) return true;
    path = IncludeTrailingSeparator(path) + L".." + kSep;
    const auto parent = files.IdentityOf(path);
    if (!parent || parent == id) return false;
    id = parent;
  }
}

}  // namespace zv
