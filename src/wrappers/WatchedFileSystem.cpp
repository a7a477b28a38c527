/*
 * Calls a hook before each writing step and then passes the step to the file system below, whose
 * result is returned. The hook must come first, because the old contents can no longer be read
 * afterwards. Derived classes supply the hooks and cannot override these steps.
 */
#include "wrappers/WatchedFileSystem.h"

namespace zv {

bool WatchedFileSystem::WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  BeforeFileChange(path);
  return inner_.WriteFileAtomic(path, bytes);
}

bool WatchedFileSystem::AppendToFile(const std::wstring& path, std::string_view bytes) {
  BeforeFileChange(path);
  return inner_.AppendToFile(path, bytes);
}

bool WatchedFileSystem::AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) {
  BeforeFileChange(target);
  return inner_.AppendFileContents(source, target, createTarget);
}

bool WatchedFileSystem::CreateFolder(const std::wstring& path) {
  BeforeFolderCreated(path);
  return inner_.CreateFolder(path);
}

CopyResult WatchedFileSystem::CopySingleFile(const std::wstring& source, const std::wstring& target,
                                             bool failIfExists) {
  // The source is only read, so the target alone is reported.
  if (!(failIfExists && inner_.FileExists(target))) BeforeFileChange(target);
  return inner_.CopySingleFile(source, target, failIfExists);
}

bool WatchedFileSystem::DeleteSingleFile(const std::wstring& path) {
  // When the hook took the file, nothing is left to delete, so the call below is skipped and the
  // result is true.
  return TookDeletedFile(path) || inner_.DeleteSingleFile(path);
}

bool WatchedFileSystem::MoveSingleFile(const std::wstring& source, const std::wstring& target) {
  // A move changes both ends: the source disappears and the target may be replaced.
  BeforeFileChange(source);
  BeforeFileChange(target);
  return inner_.MoveSingleFile(source, target);
}

bool WatchedFileSystem::RemoveEmptyFolder(const std::wstring& path) {
  BeforeFolderRemoved(path, false);
  return inner_.RemoveEmptyFolder(path);
}

bool WatchedFileSystem::RemoveFolderLink(const std::wstring& path) {
  BeforeFolderRemoved(path, true);
  return inner_.RemoveFolderLink(path);
}

bool WatchedFileSystem::CreateEmptyFile(const std::wstring& path, bool truncate) {
  // With truncate, an existing file loses its contents and so counts as changed.
  if (truncate || !inner_.FileExists(path)) BeforeFileChange(path);
  return inner_.CreateEmptyFile(path, truncate);
}

}  // namespace zv
