#pragma once
// Remembers what every file and folder a run changes looked like before its
// first change, so that the run can tell afterwards what it changed. Sits in
// front of the real file system (a real run) or of an overlay (a dry run).

#include <map>
#include <string>
#include <vector>

#include "wrappers/WatchedFileSystem.h"

namespace zv {

struct PathState {
  enum Kind { kMissing, kFile, kFolder } kind = kMissing;
  std::string bytes;  // a file's content
  bool operator==(const PathState&) const = default;
};

struct FileChange {
  std::wstring path;
  PathState before;
  PathState after;
};

class FileChangeRecorder : public WatchedFileSystem {
 public:
  // `pristine`: a file system that keeps every file as it was before the
  // run (the one below a dry run's overlay). States before are then read
  // there at the end instead of being copied at the first change, which
  // would hold a whole file more while the run works on it.
  explicit FileChangeRecorder(FileSystem& inner, FileSystem* pristine = nullptr)
      : WatchedFileSystem(inner), pristine_(pristine) {}

  // What differs now from before the first change, in the order of the
  // paths (a folder before what it holds); a path that came back to its old
  // state is left out. Paths have the host's separators.
  std::vector<FileChange> Changes();

 private:
  void BeforeFileChange(const std::wstring& path) override { Remember(path); }
  void BeforeFolderCreated(const std::wstring& path) override { Remember(path); }
  void BeforeFolderRemoved(const std::wstring& path, bool) override { Remember(path); }

  static PathState StateIn(FileSystem& files, const std::wstring& path);
  void Remember(const std::wstring& path);

  FileSystem* pristine_;
  std::map<std::wstring, size_t> index_;  // path key -> position in changes_, in path order
  std::vector<FileChange> changes_;
};

}  // namespace zv
