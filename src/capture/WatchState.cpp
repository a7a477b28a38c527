#include "capture/WatchState.h"

#include "engine/Registry.h"
#include "foundation/PathUtils.h"

namespace zv {
namespace {

bool NamesRegistryKey(const std::wstring& argument) {
  const size_t sep = argument.find(L'\\');
  return sep != std::wstring::npos && FindRegistryRoot(std::wstring_view(argument).substr(0, sep)) != nullptr;
}

std::optional<FileState> ReadFileState(FileSystem& files, const std::wstring& path, const FileBytesSink& sink) {
  std::string bytes;
  if (files.ReadWholeFile(path, bytes) != ReadResult::kOk) return std::nullopt;
  FileState state{bytes.size(), files.LastWriteTime(path).value_or(0), ContentHash(bytes)};
  if (sink) sink(state.hash, bytes);
  return state;
}

void ReadFolderTree(FileSystem& files, Watch& watch, const std::wstring& relative, const FileBytesSink& sink) {
  for (const FolderEntry& entry : ListFolder(files, watch.path + relative)) {
    const std::wstring path = relative + entry.name;
    if (entry.isLink) continue;  // a link's target is not this folder's to capture
    if (entry.isFolder) {
      watch.folders.insert(path);
      ReadFolderTree(files, watch, path + kSep, sink);
    } else if (const auto state = ReadFileState(files, watch.path + path, sink)) {
      watch.files[path] = *state;
    }
  }
}

void ReadKeyTree(RegistryKey& key, const std::wstring& relative, Watch& watch) {
  RegValues& values = watch.keys[relative];
  for (const std::wstring& name : key.ValueNames().value_or(std::vector<std::wstring>()))
    if (const auto value = ReadValue(&key, name)) values[name] = *value;
  for (const std::wstring& name : key.SubKeyNames().value_or(std::vector<std::wstring>())) {
    if (const auto sub = key.OpenKey(name, kKeyRead))
      ReadKeyTree(*sub, relative.empty() ? name : relative + L"\\" + name, watch);
  }
}

void ReadRegistryState(RegistryService* registry, Watch& watch) {
  if (!registry) return;
  const size_t sep = watch.path.find(L'\\');
  const auto key = OpenRegistryKey(*registry, RootKeyFromName(std::wstring_view(watch.path).substr(0, sep)),
                                   watch.path.substr(sep + 1), kKeyRead);
  watch.exists = key != nullptr;
  if (key) ReadKeyTree(*key, L"", watch);
}

// Without "." and ".." parts, so that the path can be named from another
// folder (%APPDATA%, the default folder).
std::wstring WithoutDotParts(const std::wstring& path) {
  size_t start = 0;
  while (start < path.size() && IsPathSep(path[start])) ++start;
  std::vector<std::wstring> parts;
  std::wstring part;
  const auto endPart = [&] {
    const bool isDrive = !parts.empty() && parts.back().ends_with(L':');
    if (part == L"..") {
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
  endPart();
  std::wstring out(start, kSep);
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::wstring(1, kSep) : L"") + parts[i];
  return IsPathSep(path.back()) ? IncludeTrailingSeparator(out) : out;
}

}  // namespace

Watch WatchFromArgument(FileSystem& files, const std::wstring& currentFolder, std::wstring argument) {
  Watch watch;
  if (NamesRegistryKey(argument)) {
    while (argument.ends_with(L'\\')) argument.pop_back();
    watch.kind = WatchKind::kRegistry;
    watch.path = argument;
    return watch;
  }
  if (!IsAbsolutePath(argument)) argument = currentFolder + argument;
  argument = WithoutDotParts(argument);
  const bool isFolder = IsPathSep(argument.back()) || files.FolderExists(argument);
  watch.kind = isFolder ? WatchKind::kFolder : WatchKind::kIni;
  watch.path = isFolder ? IncludeTrailingSeparator(argument) : argument;
  return watch;
}

std::wstring ContentHash(std::string_view bytes) {
  // FNV-1a, 64 bits.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text(16, L'0');
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = kDigits[hash & 0xF];
  return text;
}

void ReadWatchState(FileSystem& files, RegistryService* registry, Watch& watch, const FileBytesSink& sink) {
  watch.exists = false;
  watch.files.clear();
  watch.folders.clear();
  watch.keys.clear();
  switch (watch.kind) {
    case WatchKind::kIni:
      if (const auto state = ReadFileState(files, watch.path, sink)) {
        watch.exists = true;
        watch.file = *state;
      }
      break;
    case WatchKind::kFolder:
      watch.exists = files.TryListFolder(watch.path).has_value();
      if (watch.exists) ReadFolderTree(files, watch, L"", sink);
      break;
    case WatchKind::kRegistry:
      ReadRegistryState(registry, watch);
      break;
  }
}

}  // namespace zv
