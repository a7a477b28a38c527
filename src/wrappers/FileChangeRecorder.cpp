/*
 * Notes a path at its first change and compares states only when Changes is called, so several
 * changes to one path become a single entry from first to last state.
 */
#include "wrappers/FileChangeRecorder.h"

#include "platform/PathKeys.h"

namespace zv {

PathState FileChangeRecorder::StateIn(FileSystem& files, const std::wstring& path) {
  PathState state;
  if (files.FolderExists(path)) {
    state.kind = PathState::kFolder;
  } else if (files.ReadWholeFile(path, state.bytes) == ReadResult::kOk) {
    state.kind = PathState::kFile;
  }
  return state;
}

void FileChangeRecorder::Remember(const std::wstring& path) {
  // The index is the position the new entry is about to take. A later change of the same path adds
  // nothing, which protects the first state from being overwritten.
  const auto [it, added] = index_.emplace(PathKeyOf(path), changes_.size());
  if (added) changes_.push_back({HostSeparators(path), pristine_ ? PathState{} : StateIn(inner_, path), {}});
}

std::vector<FileChange> FileChangeRecorder::Changes() {
  std::vector<FileChange> changed;
  for (const auto& [key, index] : index_) {
    const FileChange& change = changes_[index];
    PathState before = pristine_ ? StateIn(*pristine_, change.path) : change.before;
    PathState after = StateIn(inner_, change.path);
    if (!(after == before)) changed.push_back({change.path, std::move(before), std::move(after)});
  }
  return changed;
}

}  // namespace zv
