#pragma once
// Makes a file that exists but cannot be read, for the "never overwrite what
// could not be read" rules. Windows: the file is held open with no sharing.
// Linux: the file is a link to /proc/self/mem, whose reads fail even for root.

#include <string>

namespace zv::test {

class UnreadableFile {
 public:
  // `path` must not exist yet on Linux; on Windows it may (its content stays).
  explicit UnreadableFile(const std::wstring& path, const std::string& content = "[Locked]\r\nk=v\r\n");
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  // True when the file is still as it was made (not replaced or rewritten).
  bool Untouched() const;

 private:
  std::wstring path_;
  std::string content_;
  void* handle_ = nullptr;
};

}  // namespace zv::test
