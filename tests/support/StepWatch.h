#pragma once
// A file system in front of another that is told of each step that changes
// a file (a write, a deletion, a move away) before the step is handed on.

#include "wrappers/FileSystemWrapper.h"

namespace zv::test {

class StepWatch : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override {
    BeforeStep(path);
    return inner_.WriteFileAtomic(path, bytes);
  }
  bool DeleteSingleFile(const std::wstring& path) override {
    BeforeStep(path);
    return inner_.DeleteSingleFile(path);
  }
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) override {
    BeforeStep(source);
    return inner_.MoveSingleFile(source, target);
  }

 protected:
  virtual void BeforeStep(const std::wstring& path) = 0;
};

}  // namespace zv::test
