#include "platform/FileOperations.h"

#include <algorithm>

#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"

namespace zv {
namespace {

// Runs `visit` on every entry of `folder` in listing order. True when the
// folder could be listed and every visited entry succeeded; with
// `stopOnFailure` the walk ends at the first entry that failed.
template <typename Visit>
bool WalkFolder(const std::wstring& folder, bool stopOnFailure, Visit&& visit) {
  const auto entries = TryListFolder(folder);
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
class TreeCopy {
 public:
  TreeCopy(TreeRule rule, bool stopOnFailure) : rule_(rule), stopOnFailure_(stopOnFailure) {}

  bool Run(const std::wstring& source, const std::wstring& target) {
    if (!FolderExists(source) || !CreateFolderPath(target)) return false;
    targetRoot_ = IdentityOf(target);
    return CopyFolder(source, target, IdentityOf(source));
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
    const bool ok = WalkFolder(source, stopOnFailure_, [&](const FolderEntry& entry) {
      const std::wstring from = source + entry.name;
      const std::wstring to = target + entry.name;
      return entry.isFolder ? CopySubFolder(from + kSep, to + kSep) : CopyFile(from, to);
    });
    if (id) walking_.pop_back();
    return ok;
  }

  bool CopySubFolder(const std::wstring& source, const std::wstring& target) {
    const auto id = IdentityOf(source);
    if (MustSkip(id)) return true;
    if (rule_ == TreeRule::kUpdateExisting && !FolderExists(target)) return true;
    if (!CreateFolder(target)) return false;
    // A target that is one of the folders being copied (a tree copied up
    // into its parent, holding a folder of its own name) would take the
    // copy into the source: it fails, so a move keeps its source.
    return !IsBeingWalked(IdentityOf(target)) && CopyFolder(source, target, id);
  }

  bool CopyFile(const std::wstring& source, const std::wstring& target) const {
    switch (rule_) {
      case TreeRule::kKeepExisting: {
        // Trying the copy first spares a look-up for every new file.
        const CopyResult result = CopySingleFile(source, target, true);
        return result == CopyResult::kCopied || (result == CopyResult::kTargetExists && FileExists(target));
      }
      case TreeRule::kReplaceExisting:
        return Copied(source, target, false);
      case TreeRule::kUpdate:
      case TreeRule::kUpdateExisting:
        break;
    }
    if (!FileExists(target)) return rule_ == TreeRule::kUpdateExisting || Copied(source, target, true);
    return !IsSourceNewer(source, target) || Copied(source, target, false);
  }

  static bool Copied(const std::wstring& source, const std::wstring& target, bool failIfExists) {
    return CopySingleFile(source, target, failIfExists) == CopyResult::kCopied;
  }

  TreeRule rule_;
  bool stopOnFailure_;
  std::optional<FileIdentity> targetRoot_;
  std::vector<FileIdentity> walking_;
};

bool DeleteEntry(const std::wstring& path, const FolderEntry& entry, bool clearAttributes, bool stopOnFailure) {
  if (entry.isLink) return entry.isFolder ? RemoveFolderLink(path) : DeleteSingleFile(path);
  if (clearAttributes) ClearAttributes(path);
  if (entry.isFolder) return DeleteFolderTree(path + kSep, clearAttributes, stopOnFailure, true);
  return DeleteSingleFile(path);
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

bool CopyFolderTree(const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool overwrite) {
  const TreeRule rule = overwrite ? TreeRule::kReplaceExisting : TreeRule::kKeepExisting;
  return TreeCopy(rule, stopOnFailure).Run(source, target);
}

bool UpdateFolderTree(const std::wstring& source, const std::wstring& target, bool stopOnFailure, bool addMissing) {
  const TreeRule rule = addMissing ? TreeRule::kUpdate : TreeRule::kUpdateExisting;
  return TreeCopy(rule, stopOnFailure).Run(source, target);
}

bool DeleteFolderTree(const std::wstring& folder, bool clearAttributes, bool stopOnFailure, bool removeFolder) {
  if (!FolderExists(folder)) return false;
  const bool ok = WalkFolder(folder, stopOnFailure, [&](const FolderEntry& entry) {
    return DeleteEntry(folder + entry.name, entry, clearAttributes, stopOnFailure);
  });
  return ok && (!removeFolder || RemoveEmptyFolder(folder));
}

std::vector<std::wstring> MatchingFiles(const std::wstring& mask) {
  const std::wstring folder = FolderOfPath(mask);
  const std::wstring name = mask.substr(folder.size());
  if (WildcardKind(name) == 0) return FileExists(mask) ? std::vector<std::wstring>{mask} : std::vector<std::wstring>{};
  std::vector<std::wstring> files;
  if (folder.empty()) return files;
  for (const FolderEntry& entry : ListFolder(folder))
    if (!entry.isFolder && NameMatchesMask(entry.name, name)) files.push_back(folder + entry.name);
  return files;
}

bool DeleteMatchingFiles(const std::wstring& mask) {
  bool ok = true;
  for (const std::wstring& file : MatchingFiles(mask)) ok = DeleteSingleFile(file) && ok;
  return ok;
}

bool CopyFileMakingPath(const std::wstring& source, const std::wstring& target, bool failIfExists) {
  CopyResult result = CopySingleFile(source, target, failIfExists);
  // Only a missing target folder is worth creating: a missing source would
  // leave an empty folder behind and fail again.
  if (result == CopyResult::kPathNotFound && FileExists(source) && CreateFolderPath(FolderOfPath(target)))
    result = CopySingleFile(source, target, failIfExists);
  return result == CopyResult::kCopied;
}

bool IsSourceNewer(const std::wstring& source, const std::wstring& target) {
  const auto sourceTime = LastWriteTime(source);
  const auto targetTime = LastWriteTime(target);
  return sourceTime && targetTime && *sourceTime > *targetTime;
}

bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer) {
  const auto outerId = IdentityOf(outer);
  if (!outerId) return false;
  // A folder yet to be made lies where its nearest existing ancestor does.
  std::wstring path = inner;
  auto id = IdentityOf(path);
  while (!id) {
    std::wstring parent = ParentFolder(path);
    if (parent.size() >= path.size()) return false;
    path = std::move(parent);
    id = IdentityOf(path);
  }
  // From there up through the file system's own parents, which neither links
  // nor ".." in the spelling can mislead.
  for (;;) {
    if (id == outerId) return true;
    path = IncludeTrailingSeparator(path) + L".." + kSep;
    const auto parent = IdentityOf(path);
    if (!parent || parent == id) return false;
    id = parent;
  }
}

}  // namespace zv
