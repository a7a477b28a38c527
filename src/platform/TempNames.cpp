#include "platform/TempNames.h"

namespace zv {

std::wstring BesideName(std::wstring_view target, std::wstring_view mark, uint32_t process) {
  return std::wstring(target) + std::wstring(mark) + std::to_wstring(process) + L"-";
}

std::optional<uint32_t> TempFileProcess(std::wstring_view targetName, std::wstring_view name) {
  if (!name.starts_with(targetName) || !name.substr(targetName.size()).starts_with(kTempMark)) return std::nullopt;
  const std::wstring_view rest = name.substr(targetName.size() + kTempMark.size());
  const size_t digits = rest.find(L'-');
  if (digits == 0 || digits == std::wstring_view::npos || digits > 9) return std::nullopt;
  uint32_t process = 0;
  for (const wchar_t c : rest.substr(0, digits)) {
    if (c < L'0' || c > L'9') return std::nullopt;
    process = process * 10 + static_cast<uint32_t>(c - L'0');
  }
  return process;
}

}  // namespace zv
