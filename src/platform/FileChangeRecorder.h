#pragma once
// Remembers what every file and folder a run changes looked like before its
// first change, so that the run can tell afterwards what it changed. Sits in
// front of the real file system (a real run) or of an overlay (a dry run).

#include <map>
#include <string>
#include <vector>

#include "platform/FileSystemWrapper.h"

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

class FileChangeRecorder : public FileSystemWrapper {
 public:
  // `pristine`: a file system that keeps every file as it was before the
  // run (the one below a dry run's overlay). States before are then read
  // there at the end instead of being copied at the first change, which
  // would hold a whole file more while the run works on it.
  explicit FileChangeRecorder(FileSystem& inner, FileSystem* pristine = nullptr)
      : FileSystemWrapper(inner), pristine_(pristine) {}

  // What differs now from before the first change, in the order of the
  // paths (a folder before what it holds); a path that came back to its old
  // state is left out. Paths have the host's separators.
  std::vector<FileChange> Changes();

  // Reads change nothing, so they go straight below.
  ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) override {
    return inner_.ReadWholeFileLarge(path, bytes);
  }

  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override;
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override;
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) override;
  bool CreateFolder(const std::wstring& path) override;
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override;
  bool DeleteSingleFile(const std::wstring& path) override;
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override;
  bool RemoveEmptyFolder(const std::wstring& path) override;
  bool RemoveFolderLink(const std::wstring& path) override;
  bool CreateEmptyFile(const std::wstring& path, bool truncate) override;

 private:
  static PathState StateIn(FileSystem& files, const std::wstring& path);
  void Remember(const std::wstring& path);

  FileSystem* pristine_;

  std::map<std::wstring, size_t> index_;  // path key -> position in changes_, in path order
  std::vector<FileChange> changes_;
};

}  // namespace zv
