/*
 * Each changing call first notes the paths it may alter, then hands the work to the wrapped file
 * system and returns its result. The note has to come first, or the state before would already
 * contain the change. Changes then compares each noted path with what is there now.
 */
#include "platform/FileChangeRecorder.h"

#include "platform/PathKeys.h"

namespace zv {

PathState FileChangeRecorder::StateIn(FileSystem& files, const std::wstring& path) {
  // Stays kMissing for whatever is neither a folder nor a file that could be read.
  PathState state;
  if (files.FolderExists(path)) {
    state.kind = PathState::kFolder;
  } else if (files.ReadWholeFile(path, state.bytes) == ReadResult::kOk) {
    state.kind = PathState::kFile;
  }
  return state;
}

void FileChangeRecorder::Remember(const std::wstring& path) {
  // A path already noted keeps its first entry, so later changes don't overwrite the state before.
  // The size taken here is the position the new entry gets below.
  const auto [it, added] = index_.emplace(PathKeyOf(path), changes_.size());
  if (added) changes_.push_back({HostSeparators(path), pristine_ ? PathState{} : StateIn(inner_, path), {}});
}

std::vector<FileChange> FileChangeRecorder::Changes() {
  std::vector<FileChange> changed;
  // Walks the map rather than the vector, which is in order of first change.
  for (const auto& [key, index] : index_) {
    const FileChange& change = changes_[index];
    PathState before = pristine_ ? StateIn(*pristine_, change.path) : change.before;
    PathState after = StateIn(inner_, change.path);
    // A file created and deleted again is missing both times and so is left out, as is a path
    // whose change failed.
    if (!(after == before)) changed.push_back({change.path, std::move(before), std::move(after)});
  }
  return changed;
}

bool FileChangeRecorder::WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  Remember(path);
  return inner_.WriteFileAtomic(path, bytes);
}

bool FileChangeRecorder::AppendToFile(const std::wstring& path, std::string_view bytes) {
  Remember(path);
  return inner_.AppendToFile(path, bytes);
}

bool FileChangeRecorder::AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) {
  // The source is only read, so it needs no note.
  Remember(target);
  return inner_.AppendFileContents(source, target, createTarget);
}

bool FileChangeRecorder::CreateFolder(const std::wstring& path) {
  Remember(path);
  return inner_.CreateFolder(path);
}

CopyResult FileChangeRecorder::CopySingleFile(const std::wstring& source, const std::wstring& target,
                                              bool failIfExists) {
  Remember(target);
  return inner_.CopySingleFile(source, target, failIfExists);
}

bool FileChangeRecorder::DeleteSingleFile(const std::wstring& path) {
  Remember(path);
  return inner_.DeleteSingleFile(path);
}

bool FileChangeRecorder::MoveSingleFile(const std::wstring& source, const std::wstring& target) {
  // A move changes both ends: the source goes and the target appears.
  Remember(source);
  Remember(target);
  return inner_.MoveSingleFile(source, target);
}

bool FileChangeRecorder::RemoveEmptyFolder(const std::wstring& path) {
  Remember(path);
  return inner_.RemoveEmptyFolder(path);
}

bool FileChangeRecorder::RemoveFolderLink(const std::wstring& path) {
  Remember(path);
  return inner_.RemoveFolderLink(path);
}

bool FileChangeRecorder::CreateEmptyFile(const std::wstring& path, bool truncate) {
  Remember(path);
  return inner_.CreateEmptyFile(path, truncate);
}

}  // namespace zv
