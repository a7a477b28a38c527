#pragma once
// The path rules of process lookup, kept apart from the system calls so that
// every build tests them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Executable paths match when they are equal after mapping the letters A-Z to
// a-z; every other character must be the same.
bool SameProcessPath(std::wstring_view a, std::wstring_view b);

// The text after the last ':', '\' or '/' (the whole path when none).
std::wstring ProcessFileName(std::wstring_view path);

// The first device name of a drive letter ('A'..'Z'), e.g.
// "\Device\HarddiskVolume3" for 'C'; nothing when the drive has none.
using DriveDeviceLookup = std::function<std::optional<std::wstring>(wchar_t drive)>;

// Turns a kernel device path into a drive-letter or network path:
// "\Device\HarddiskVolume3\Windows\x.exe" -> "C:\Windows\x.exe",
// "\Device\Mup\server\share\x.exe" -> "\\server\share\x.exe". The device
// must equal the drive's device name as a whole, so volume 1 never matches a
// path on volume 10. Empty when no drive has the device.
std::wstring DevicePathToDosPath(std::wstring_view devicePath, const DriveDeviceLookup& deviceOfDrive);

}  // namespace zv
