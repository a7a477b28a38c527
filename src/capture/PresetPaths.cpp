/*
 * Turns real paths into the text a preset holds, and tells when a path cannot be held that way.
 * The constructor gathers pairs of a prefix and a folder, and Name swaps the longest matching
 * folder for its prefix. WhyFileCommandsCannotName runs a path through a table of rules and gives
 * the reason of the first one broken. Shown makes text fit for a single line.
 */
#include "capture/PresetPaths.h"

#include <algorithm>

#include "foundation/PathUtils.h"
#include "platform/Text.h"

namespace zv {
namespace {

constexpr const wchar_t* kUserVariables[] = {L"APPDATA", L"USERPROFILE", L"HOME"};

// Windows compares paths without letter case, Linux exactly.
bool HoldsLineBreak(std::wstring_view path) { return path.find_first_of(L"\r\n") != std::wstring_view::npos; }
bool HoldsFieldSyntax(std::wstring_view path) { return path.find_first_of(L"%|*?") != std::wstring_view::npos; }
bool HoldsBackslash(std::wstring_view path) { return kSep != L'\\' && path.find(L'\\') != std::wstring_view::npos; }

bool HoldsNameWithBlankEdge(std::wstring_view path) {
  for (size_t start = 0; start < path.size();) {
    // The last name has no separator after it, so the end of the path stands in for one.
    const size_t end = std::min(path.find(kSep, start), path.size());
    if (end > start && (IsBlankChar(path[start]) || IsBlankChar(path[end - 1]))) return true;
    start = end + 1;
  }
  return false;
}

struct NameRule {
  bool (*breaks)(std::wstring_view path);
  const wchar_t* reason;
};

constexpr NameRule kNameRules[] = {
    {HoldsLineBreak, L"it holds a line break"},
    {HoldsFieldSyntax, L"it holds % | * or ?"},
    {HoldsNameWithBlankEdge, L"a name in it begins or ends with a blank"},
    {HoldsBackslash, L"it holds \\, which file commands read as a separator"},
};

// `folder` must end with a separator: "/home/a/" then does not match "/home/ab/x".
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
    // An unset variable or one holding a relative path gives no base.
    if (value && IsAbsolutePath(*value))
      bases_.emplace_back(std::wstring(L"%") + name + L"%" + kSep, IncludeTrailingSeparator(*value));
  }
  if (!defaultFolder.empty()) bases_.emplace_back(L"", IncludeTrailingSeparator(defaultFolder));
}

std::wstring PresetPathNamer::Name(const std::wstring& path) const {
  const std::pair<std::wstring, std::wstring>* best = nullptr;
  // Only a longer folder replaces the best one, so among equal folders the first listed wins and a
  // variable goes before the default folder.
  for (const auto& base : bases_)
    if (StartsWithFolder(path, base.second) && (!best || base.second.size() > best->second.size())) best = &base;
  return best ? best->first + path.substr(best->second.size()) : path;
}

std::optional<std::wstring> WhyFileCommandsCannotName(std::wstring_view path) {
  for (const NameRule& rule : kNameRules)
    if (rule.breaks(path)) return rule.reason;
  return std::nullopt;
}

std::wstring Shown(std::wstring_view text) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring shown;
  for (const wchar_t c : text) {
    if (c >= 0x20 && c != 0x7F) {
      shown += c;
      continue;
    }
    // Only characters below 0x20 and 0x7F get here, so two digits are enough: 0x7F gives
    // "<U+007F>".
    shown += L"<U+00";
    shown += kDigits[c >> 4];
    shown += kDigits[c & 0xF];
    shown += L'>';
  }
  return shown;
}

}  // namespace zv
