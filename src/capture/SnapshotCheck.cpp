/*
 * Checks a parsed snapshot in two stages. SnapshotFault looks only at the recorded text: each
 * watch goes through WatchFault, which tests its path, entries and hashes and stops at the first
 * fault. DamagedCopies then reads the stored copies and compares their bytes with what was
 * recorded. It builds file names from the hashes, so SnapshotFault has to come first and find
 * nothing.
 */
#include "capture/SnapshotCheck.h"

#include <algorithm>
#include <map>

#include "capture/PresetPaths.h"
#include "foundation/PathUtils.h"

namespace zv {
namespace {

// Capital letters are refused too: a hash is compared as text and is also the name of the stored
// copy.
bool IsHash(const std::wstring& hash) {
  return hash.size() == 16 &&
         std::all_of(hash.begin(), hash.end(), [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); });
}

// One part of a path below a watched folder: a name, and nothing that
// leads out of the folder.
bool IsName(std::wstring_view part) {
  if (part.empty() || part == L"." || part == L"..") return false;
#ifdef _WIN32
  // Windows reads "/" as a separator too, and ":" names a drive or a stream.
  return part.find_first_of(L"/:") == std::wstring_view::npos;
#else
  return true;
#endif
}

bool IsKeyName(std::wstring_view part) { return !part.empty(); }

// Splits without dropping empty parts, so `isPart` also sees the one after a trailing separator.
// For the key path "a\b\" the parts are "a", "b" and "", and IsKeyName refuses the last; an empty
// path is one empty part.
bool AllParts(std::wstring_view path, wchar_t sep, bool (*isPart)(std::wstring_view)) {
  for (size_t start = 0;;) {
    const size_t end = path.find(sep, start);
    if (!isPart(path.substr(start, end == std::wstring_view::npos ? end : end - start))) return false;
    if (end == std::wstring_view::npos) return true;
    start = end + 1;
  }
}

bool LiesInside(const std::wstring& entry) { return !IsAbsolutePath(entry) && AllParts(entry, kSep, IsName); }

// Absolute, without "." or ".." parts or doubled separators, and ending
// with a separator exactly when it names a folder.
bool IsWholePath(const std::wstring& path, bool isFolder) {
#ifdef _WIN32
  if (path.find(L'/') != std::wstring::npos) return false;
#endif
  // The test for an empty path must stay first, because WithoutDotParts and back() need at least
  // one character. A path counts as whole when cleaning it changes nothing: "/a//b" would become
  // "/a/b", so it is refused.
  return !path.empty() && IsAbsolutePath(path) && WithoutDotParts(path) == path && IsPathSep(path.back()) == isFolder;
}

bool IsWatchedPath(const Watch& watch) {
  if (watch.kind == WatchKind::kRegistry) return NamesRegistryKey(watch.path) && AllParts(watch.path, L'\\', IsKeyName);
  return IsWholePath(watch.path, watch.kind == WatchKind::kFolder);
}

std::wstring Outside(const std::wstring& entry, const Watch& watch) {
  const wchar_t* what = watch.kind == WatchKind::kRegistry ? L"key " : L"folder ";
  return Shown(entry) + L" does not lie inside the watched " + what + Shown(watch.path);
}

std::optional<std::wstring> WatchFault(const Watch& watch) {
  if (!IsWatchedPath(watch)) return L"the watched path " + Shown(watch.path) + L" is not whole";
  // A missing INI file has no recorded state, so its empty hash is no fault.
  if (watch.kind == WatchKind::kIni && watch.exists && !IsHash(watch.file.hash))
    return L"the hash of " + Shown(watch.path) + L" is no hash";
  for (const auto* entries : {&watch.folders, &watch.skipped})
    for (const std::wstring& entry : *entries)
      if (!LiesInside(entry)) return Outside(entry, watch);
  for (const auto& [entry, state] : watch.files) {
    if (!LiesInside(entry)) return Outside(entry, watch);
    if (!IsHash(state.hash)) return L"the hash of " + Shown(entry) + L" is no hash";
  }
  // The empty key is the watched key itself; AllParts would refuse it.
  for (const auto& [key, values] : watch.keys)
    if (!key.empty() && !AllParts(key, L'\\', IsKeyName)) return Outside(key, watch);
  return std::nullopt;
}

struct RecordedCopy {
  uint64_t size = 0;
  std::wstring file;  // the file it is a copy of, for messages
};

// Keyed by hash, so files with the same bytes share one entry. emplace keeps the first one, and a
// message names that file even when others have the same bytes.
std::map<std::wstring, RecordedCopy> RecordedCopies(const Snapshot& snapshot) {
  std::map<std::wstring, RecordedCopy> copies;
  for (const Watch& watch : snapshot.watches) {
    if (watch.kind == WatchKind::kIni && watch.exists) copies.emplace(watch.file.hash, RecordedCopy{watch.file.size, watch.path});
    // A folder's path ends with a separator, so the entry can be joined to it directly.
    for (const auto& [entry, state] : watch.files)
      copies.emplace(state.hash, RecordedCopy{state.size, watch.path + entry});
  }
  return copies;
}

}  // namespace

std::optional<std::wstring> SnapshotFault(const Snapshot& snapshot) {
  for (const Watch& watch : snapshot.watches)
    if (auto fault = WatchFault(watch)) return fault;
  return std::nullopt;
}

std::vector<std::wstring> DamagedCopies(FileSystem& files, const std::wstring& snapshotPath,
                                        const Snapshot& snapshot) {
  std::vector<std::wstring> damaged;
  for (const auto& [hash, recorded] : RecordedCopies(snapshot)) {
    const std::wstring copy = StoredCopyPath(snapshotPath, hash);
    std::string bytes;
    const ReadResult read = files.ReadWholeFile(copy, bytes);
    const std::wstring what = L"the snapshot's copy " + copy + L" of " + Shown(recorded.file);
    if (read != ReadResult::kOk)
      damaged.push_back(what + (read == ReadResult::kMissing ? L" is missing" : L" cannot be read"));
    else if (bytes.size() != recorded.size || TextHash(bytes) != hash)
      damaged.push_back(what + L" is not what the snapshot recorded");
  }
  return damaged;
}

}  // namespace zv
