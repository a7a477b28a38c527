#pragma once
// A file system in front of another that counts the atomic writes asked of
// it and, while `failWrites` is set, fails them without writing anything;
// while `failLocks` is set, every lock is held elsewhere past the wait.

#include "wrappers/FileSystemWrapper.h"

namespace zv::test {

class FaultyFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    ++writeAttempts;
    return !failWrites && inner_.WriteFileAtomic(path, bytes);
  }

  std::unique_ptr<FileLock> LockForChange(const std::wstring& path) override {
    return failLocks ? nullptr : inner_.LockForChange(path);
  }

  bool failWrites = false;
  bool failLocks = false;
  int writeAttempts = 0;
};

}  // namespace zv::test
