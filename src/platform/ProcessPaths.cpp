/*
 * Compares, cuts and rewrites process paths as text; what it needs to know about drives comes from
 * the caller's deviceOfDrive.
 */
#include "platform/ProcessPaths.h"

namespace zv {
namespace {

constexpr std::wstring_view kNetworkDevice = L"\\Device\\Mup";

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c; }

}  // namespace

bool SameProcessPath(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::wstring ProcessFileName(std::wstring_view path) {
  const size_t last = path.find_last_of(L":\\/");
  return std::wstring(last == std::wstring_view::npos ? path : path.substr(last + 1));
}

std::wstring DevicePathToDosPath(std::wstring_view devicePath, const DriveDeviceLookup& deviceOfDrive) {
  // The device is everything before the third backslash.
  size_t end = 0;
  // In "\Device\HarddiskVolume3\Windows\x.exe" the backslashes are at 0, 7 and 23, so the device
  // is the first 23 characters and the remainder "Windows\x.exe". With fewer than three, `end` is
  // npos and the whole text is the device.
  for (int found = 0; found < 3 && end != std::wstring_view::npos; ++found)
    end = devicePath.find(L'\\', found == 0 ? 0 : end + 1);
  const std::wstring_view device = devicePath.substr(0, end);
  const std::wstring_view remainder = end == std::wstring_view::npos ? std::wstring_view() : devicePath.substr(end + 1);
  if (device.empty()) return {};
  if (device == kNetworkDevice) return L"\\\\" + std::wstring(remainder);
  // Asked in letter order, so the first of two drives with the same device wins.
  for (wchar_t drive = L'A'; drive <= L'Z'; ++drive) {
    const auto name = deviceOfDrive(drive);
    if (name && *name == device) return std::wstring{drive, L':', L'\\'} + std::wstring(remainder);
  }
  return {};
}

}  // namespace zv
