#pragma once
// The kernel device behind a drive letter.

#include <optional>
#include <string>

namespace zv {

// The first device name of drive `drive` ('A'..'Z'), e.g.
// "\Device\HarddiskVolume3"; nothing when the drive is not there.
std::optional<std::wstring> DeviceOfDrive(wchar_t drive);

}  // namespace zv
