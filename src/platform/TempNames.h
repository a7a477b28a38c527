#pragma once
// The files a save or copy writes beside its target are named after the
// target and the process that writes them, "<target><mark><process id>-
// <unique>", so that the next save of the target can tell the leftovers of
// a process that was killed from a save still under way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The new text, renamed over the target once whole; removed by the next
// save when its process is gone.
inline constexpr std::wstring_view kTempMark = L".zvtmp-";
// The old text of a file written in place, removed once the new one is on
// disk; a crash leaves it for the user.
inline constexpr std::wstring_view kBackupMark = L".zvbak-";

// The name before the unique part: "<target><mark><process id>-".
std::wstring BesideName(std::wstring_view target, std::wstring_view mark, uint32_t process);

// The process whose temporary file of the target named `targetName` (no
// folder) is named `name`; nothing when it is no such file.
std::optional<uint32_t> TempFileProcess(std::wstring_view targetName, std::wstring_view name);

}  // namespace zv
