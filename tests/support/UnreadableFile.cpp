/*
 * Puts something at a path that exists but cannot be read, and tells later whether it was left
 * alone. Windows writes the content and then holds the file open exclusively; Linux plants a
 * symbolic link whose target opens but fails when read from the start.
 */
#include "support/UnreadableFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "platform/HostFiles.h"

namespace zv::test {

#ifdef _WIN32
UnreadableFile::UnreadableFile(const std::wstring& path, const std::string& content) : path_(path), content_(content) {
  {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << content;
  }
  // Share mode 0 makes other attempts to open the file for reading or writing fail until the
  // destructor closes the handle.
  handle_ = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

UnreadableFile::~UnreadableFile() {
  if (handle_ != INVALID_HANDLE_VALUE && handle_) CloseHandle(handle_);
}

bool UnreadableFile::Untouched() const {
  char buffer[4096];
  DWORD read = 0;
  // Rewinds because an earlier check through this handle moved the position.
  SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
  if (!ReadFile(handle_, buffer, sizeof buffer, &read, nullptr)) return false;
  return std::string(buffer, read) == content_;
}
#else
UnreadableFile::UnreadableFile(const std::wstring& path, const std::string& content) : path_(path), content_(content) {
  [[maybe_unused]] const int ignored = ::symlink("/proc/self/mem", NativePath(path).c_str());
}

UnreadableFile::~UnreadableFile() = default;

bool UnreadableFile::Untouched() const {
  char target[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = ::readlink(NativePath(path_).c_str(), target, sizeof target - 1);
  return n > 0 && std::string(target, static_cast<size_t>(n)) == "/proc/self/mem";
}
#endif

}  // namespace zv::test
