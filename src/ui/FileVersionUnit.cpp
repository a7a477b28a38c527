/*
 * Reads one string from a file's version resource in the steps the Windows version API asks for:
 * the size, the whole block, then a query into it, with an empty string for a failure at any step.
 */
#include "ui/FileVersionUnit.h"

#include <windows.h>

#include <vector>

namespace zv {
namespace {

constexpr size_t kMaxVersionLength = 255;

bool FileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring ReadFileVersion(const std::wstring& path) {
  if (!FileExists(path)) return {};
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<BYTE> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
  wchar_t* value = nullptr;
  UINT length = 0;
  // On success value points into info, so the text has to be copied out before info is destroyed.
  if (!VerQueryValueW(info.data(), L"\\StringFileInfo\\040904E4\\FileVersion", reinterpret_cast<void**>(&value),
                      &length) ||
      value == nullptr || length == 0) {
    return {};
  }
  // The length counts the terminating null when there is one.
  std::wstring version(value, wcsnlen(value, length));
  if (version.size() > kMaxVersionLength) version.resize(kMaxVersionLength);
  return version;
}

}  // namespace zv
