/*
 * Tells from a path's spelling alone, without asking the file system, whether it names a device.
 * IsDevicePath tries the prefixes first, then passes the path's DeviceStem to IsDeviceName. The
 * name tables are in capitals because that last comparison is exact and the stem arrives in upper
 * case.
 */
#include "platform/win32/Win32PlainFile.h"

#include <algorithm>
#include <string_view>

namespace zv {
namespace {

constexpr std::wstring_view kDeviceNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
constexpr std::wstring_view kNumberedDevices[] = {L"COM", L"LPT"};
constexpr std::wstring_view kDevicePrefixes[] = {L"\\\\.\\", L"//./", L"\\\\?\\GLOBALROOT", L"\\??\\"};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }

// The last component without its extension and the blanks before it, in
// capitals: what Windows compares with its device names.
std::wstring DeviceStem(const std::wstring& path) {
  // base() of the reverse search points just past the last separator, or at the start when there
  // is none.
  const auto start = std::find_if(path.rbegin(), path.rend(), IsSeparator).base();
  std::wstring stem(start, path.end());
  // Cut at the first dot, not the last: `C:\x\nul .tar.gz` gives `nul `, then `NUL`.
  stem = stem.substr(0, stem.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  if (!stem.empty()) CharUpperBuffW(stem.data(), static_cast<DWORD>(stem.size()));
  return stem;
}

bool IsDeviceName(std::wstring_view stem) {
  if (std::find(std::begin(kDeviceNames), std::end(kDeviceNames), stem) != std::end(kDeviceNames)) return true;
  // COM1 to COM9 match; COM10 has five characters and does not.
  return stem.size() == 4 && stem[3] >= L'1' && stem[3] <= L'9' &&
         std::find(std::begin(kNumberedDevices), std::end(kNumberedDevices), stem.substr(0, 3)) !=
             std::end(kNumberedDevices);
}

}  // namespace

bool IsDevicePath(const std::wstring& path) {
  for (const std::wstring_view prefix : kDevicePrefixes)
    if (path.size() >= prefix.size() &&
        CompareStringOrdinal(path.c_str(), static_cast<int>(prefix.size()), prefix.data(),
                             static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL)
      return true;
  return IsDeviceName(DeviceStem(path));
}

}  // namespace zv
