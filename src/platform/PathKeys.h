#pragma once
// Keys that name a file or folder the way the host's file system tells paths
// apart: '/' separators, "." and ".." resolved, no trailing separator, and
// letters folded on Windows. File systems held in memory index by them.

#include <string>

#include "platform/FileSystem.h"

namespace zv {

std::wstring PathKeyOf(const std::wstring& path);
// The key of the folder holding `key`; "" above a root.
std::wstring ParentPathKey(const std::wstring& key);
// "" (the parent of "/x"), "C:" and "/" stand for roots, which always exist.
bool IsRootPathKey(const std::wstring& key);
// The path as the file layer hands it to the system: on Linux every '\'
// is a separator.
std::wstring HostSeparators(std::wstring path);
// The last name of `path`, trailing separators ignored.
std::wstring NameOfPath(const std::wstring& path);

}  // namespace zv
