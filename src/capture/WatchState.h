#pragma once
// What a snapshot watches and the state it found: INI files, folders with
// everything below them, registry keys with their sub-keys. The same record
// holds the state read now, so that a capture compares like with like.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/RegistryService.h"
#include "platform/TempNames.h"

namespace zv {

struct FileState {
  uint64_t size = 0;
  int64_t time = 0;   // the file system's own units: only for comparing
  std::wstring hash;  // TextHash of the bytes
  bool operator==(const FileState&) const = default;
};

// The values of one key by name ("" is the default value).
using RegValues = std::map<std::wstring, RegistryValue>;

enum class WatchKind { kIni, kFolder, kRegistry };

struct Watch {
  WatchKind kind = WatchKind::kIni;
  // The INI file, the folder (with a trailing separator) or the key
  // ("HKEY_CURRENT_USER\Software\...").
  std::wstring path;
  bool exists = false;
  FileState file;                           // kIni, when it exists
  std::map<std::wstring, FileState> files;  // kFolder: by path below it
  std::set<std::wstring> folders;           // kFolder: sub-folders, without a trailing separator
  // kFolder: what no file command can act on: symbolic links and junctions
  // (not followed), and on Linux names holding "\" (read as a separator).
  std::set<std::wstring> skipped;
  std::map<std::wstring, RegValues> keys;   // kRegistry: by path below it ("" the key itself)
};

// Whether `path` starts with a registry root name and "\".
bool NamesRegistryKey(const std::wstring& path);

// What an argument of "/snapshot" names: a registry key when it starts with
// a root name and "\", a folder when it ends with a separator or is one,
// else an INI file (which need not exist yet). Relative paths are taken
// below `currentFolder`.
Watch WatchFromArgument(FileSystem& files, const std::wstring& currentFolder, std::wstring argument);

// `path` without "." and ".." parts and doubled separators, so that it can
// be named from another folder (%APPDATA%, the default folder).
std::wstring WithoutDotParts(const std::wstring& path);

// Called with the bytes of every file read, and the hash they got.
using FileBytesSink = std::function<void(const std::wstring& hash, std::string_view bytes)>;

// Reads the state of what `watch` names (its path and kind) into it, and
// gives the files and folders that are there but could not be read: a state
// with any is not the whole truth, and nothing may be based on it.
std::vector<std::wstring> ReadWatchState(FileSystem& files, RegistryService* registry, Watch& watch,
                                         const FileBytesSink& sink);

}  // namespace zv
