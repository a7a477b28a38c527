#include "capture/PresetPaths.h"

#include "foundation/PathUtils.h"
#include "platform/Text.h"

namespace zv {
namespace {

constexpr const wchar_t* kUserVariables[] = {L"APPDATA", L"USERPROFILE", L"HOME"};

// Windows compares paths without letter case, Linux exactly.
bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
  if (path.size() < folder.size()) return false;
#ifdef _WIN32
  return SameTextNoCase(std::wstring_view(path).substr(0, folder.size()), folder);
#else
  return path.starts_with(folder);
#endif
}

}  // namespace

PresetPathNamer::PresetPathNamer(const Environment& env, const std::wstring& defaultFolder) {
  for (const wchar_t* name : kUserVariables) {
    const std::optional<std::wstring> value = env.Lookup(name);
    if (value && IsAbsolutePath(*value))
      bases_.emplace_back(std::wstring(L"%") + name + L"%" + kSep, IncludeTrailingSeparator(*value));
  }
  if (!defaultFolder.empty()) bases_.emplace_back(L"", IncludeTrailingSeparator(defaultFolder));
}

std::wstring PresetPathNamer::Name(const std::wstring& path) const {
  const std::pair<std::wstring, std::wstring>* best = nullptr;
  for (const auto& base : bases_)
    if (StartsWithFolder(path, base.second) && (!best || base.second.size() > best->second.size())) best = &base;
  return best ? best->first + path.substr(best->second.size()) : path;
}

}  // namespace zv
