/*
 * Works on the text of paths alone and never asks the file system. PathKeyOf makes the keys;
 * ParentPathKey and IsRootPathKey expect such a key, since they look for '/' only.
 */
#include "platform/PathKeys.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"

namespace zv {
namespace {

#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

}  // namespace

std::wstring HostSeparators(std::wstring path) {
#ifndef _WIN32
  std::replace(path.begin(), path.end(), L'\\', L'/');
#endif
  return path;
}

std::wstring PathKeyOf(const std::wstring& path) {
  std::vector<std::wstring> parts;
  std::wstring part;
  const auto flush = [&] {
    if (part == L"..") {
      // The first part, "" or "C:", stays as the root, so "/../x" gives "/x".
      if (parts.size() > 1) parts.pop_back();
    } else if (part != L"." && (!part.empty() || parts.empty())) {
      parts.push_back(part);
    }
    part.clear();
  };
  for (const wchar_t c : path) {
    if (c == L'\\' || c == L'/')
      flush();
    else
      part += kNamesIgnoreCase ? CharToLower(c) : c;
  }
  flush();
  std::wstring key;
  for (size_t i = 0; i < parts.size(); ++i) key += (i ? L"/" : L"") + parts[i];
  // "/" leaves one empty part, which joins to "".
  return key.empty() && !path.empty() ? L"/" : key;
}

std::wstring ParentPathKey(const std::wstring& key) {
  const size_t slash = key.find_last_of(L'/');
  return slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
}

bool IsRootPathKey(const std::wstring& key) {
  return key.empty() || key == L"/" || key.find(L'/') == std::wstring::npos;
}

std::wstring NameOfPath(const std::wstring& path) {
  std::wstring trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == L'/' || trimmed.back() == L'\\')) trimmed.pop_back();
  // Without a separator npos + 1 is 0, which keeps the whole name.
  return trimmed.substr(trimmed.find_last_of(L"/\\") + 1);
}

}  // namespace zv
