/*
 * Finds out what an argument names and reads the present state of it. WatchFromArgument sets only
 * the kind and path of a Watch; ReadWatchState then fills in the rest, through FileStateReader for
 * files and folders or ReadKeyTree for registry keys. Both walk down recursively and record
 * entries by their path below the watched one. Files and folders that are there but cannot be read
 * are gathered along the way and returned.
 */
#include "capture/WatchState.h"

#include "foundation/PathUtils.h"

namespace zv {
namespace {

// Reads what `watch` needs to know of files and folders; paths that are
// there but cannot be read are kept in `unreadable`.
class FileStateReader {
 public:
  FileStateReader(FileSystem& files, const FileBytesSink& sink) : files_(files), sink_(sink) {}

  // A missing file gives nothing and is not reported; one that is there but cannot be read is also
  // added to `unreadable`.
  std::optional<FileState> ReadFile(const std::wstring& path) {
    std::string bytes;
    const ReadResult result = files_.ReadWholeFile(path, bytes);
    if (result == ReadResult::kUnreadable) unreadable.push_back(path);
    if (result != ReadResult::kOk) return std::nullopt;
    FileState state{bytes.size(), files_.LastWriteTime(path).value_or(0), TextHash(bytes)};
    // The bytes are a local buffer, so a sink that needs them after the call must copy them.
    if (sink_) sink_(state.hash, bytes);
    return state;
  }

  // The folder and everything below it; false when it is not there.
  bool ReadTree(Watch& watch, const std::wstring& relative) {
    const auto entries = files_.TryListFolder(watch.path + relative);
    if (!entries) {
      // No listing can mean a missing folder or one that cannot be listed; only the second is
      // reported.
      if (files_.FolderExists(watch.path + relative)) unreadable.push_back(watch.path + relative);
      return false;
    }
    for (const FolderEntry& entry : *entries) {
      // `relative` is empty or ends with a separator, so the names join directly: "sub/" and
      // "a.ini" give "sub/a.ini".
      const std::wstring path = relative + entry.name;
      // What a link points to is not this folder's to capture.
      if (entry.isLink || (kSep != L'\\' && entry.name.find(L'\\') != std::wstring::npos)) {
        watch.skipped.insert(path);
        continue;
      }
      if (entry.isFolder) {
        watch.folders.insert(path);
        // The result is not needed: a sub-folder that cannot be listed is already in `unreadable`.
        ReadTree(watch, path + kSep);
      } else if (const auto state = ReadFile(watch.path + path)) {
        watch.files[path] = *state;
      }
    }
    return true;
  }

  std::vector<std::wstring> unreadable;

 private:
  FileSystem& files_;
  const FileBytesSink& sink_;
};

void ReadKeyTree(RegistryKey& key, const std::wstring& relative, Watch& watch) {
  // Creates the entry even when the key has no values, so an empty key still counts as there.
  RegValues& values = watch.keys[relative];
  for (const std::wstring& name : key.ValueNames().value_or(std::vector<std::wstring>()))
    if (const auto value = ReadRegValue(key, name)) values[name] = *value;
  for (const std::wstring& name : key.SubKeyNames().value_or(std::vector<std::wstring>())) {
    if (const auto sub = key.OpenKey(name, kKeyRead))
      ReadKeyTree(*sub, relative.empty() ? name : relative + L"\\" + name, watch);
  }
}

void ReadRegistryState(RegistryService* registry, Watch& watch) {
  if (!registry) return;
  const auto key = OpenRegistryPath(*registry, watch.path, kKeyRead);
  watch.exists = key != nullptr;
  if (key) ReadKeyTree(*key, L"", watch);
}

}  // namespace

bool NamesRegistryKey(const std::wstring& argument) {
  // A root name alone, without "\", is not taken for a key and is handled as a file path.
  return argument.find(L'\\') != std::wstring::npos && SplitRegistryPath(argument).root != nullptr;
}

// `path` must not be empty, as its last character is looked at. Leading separators are kept as
// they are counted. "C:\a\.\b\..\c\" leaves the parts "C:", "a" and "c" and gives "C:\a\c\".
std::wstring WithoutDotParts(const std::wstring& path) {
  size_t start = 0;
  while (start < path.size() && IsPathSep(path[start])) ++start;
  std::vector<std::wstring> parts;
  std::wstring part;
  const auto endPart = [&] {
    const bool isDrive = !parts.empty() && parts.back().ends_with(L':');
    if (part == L"..") {
      // A ".." at the root or right after a drive has nothing to remove and is dropped: "/../b"
      // gives "/b".
      if (!parts.empty() && !isDrive) parts.pop_back();
    } else if (part != L"." && !part.empty()) {
      parts.push_back(part);
    }
    part.clear();
  };
  for (size_t i = start; i < path.size(); ++i) {
    if (IsPathSep(path[i]))
      endPart();
    else
      part.push_back(path[i]);
  }
  // The last part has no separator after it to end it.
  endPart();
  std::wstring out(start, kSep);
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::wstring(1, kSep) : L"") + parts[i];
  return IsPathSep(path.back()) ? IncludeTrailingSeparator(out) : out;
}

Watch WatchFromArgument(FileSystem& files, const std::wstring& currentFolder, std::wstring argument) {
  Watch watch;
  if (NamesRegistryKey(argument)) {
    while (argument.ends_with(L'\\')) argument.pop_back();
    watch.kind = WatchKind::kRegistry;
    watch.path = argument;
    return watch;
  }
  // `currentFolder` must end with a separator, since the argument is simply appended.
  if (!IsAbsolutePath(argument)) argument = currentFolder + argument;
  argument = WithoutDotParts(argument);
  // A trailing separator is enough to make it a folder, even one that does not exist yet.
  const bool isFolder = IsPathSep(argument.back()) || files.FolderExists(argument);
  watch.kind = isFolder ? WatchKind::kFolder : WatchKind::kIni;
  watch.path = isFolder ? IncludeTrailingSeparator(argument) : argument;
  return watch;
}

std::vector<std::wstring> ReadWatchState(FileSystem& files, RegistryService* registry, Watch& watch,
                                         const FileBytesSink& sink) {
  // Clears what an earlier read left, so the same Watch can be read again. `file` keeps its old
  // content and counts only while `exists` is true.
  watch.exists = false;
  watch.files.clear();
  watch.folders.clear();
  watch.skipped.clear();
  watch.keys.clear();
  FileStateReader reader(files, sink);
  switch (watch.kind) {
    case WatchKind::kIni:
      if (const auto state = reader.ReadFile(watch.path)) {
        watch.exists = true;
        watch.file = *state;
      }
      break;
    case WatchKind::kFolder:
      watch.exists = reader.ReadTree(watch, L"");
      break;
    case WatchKind::kRegistry:
      ReadRegistryState(registry, watch);
      break;
  }
  // A member of a local object is not moved on return by itself; without std::move the list would
  // be copied.
  return std::move(reader.unreadable);
}

}  // namespace zv
