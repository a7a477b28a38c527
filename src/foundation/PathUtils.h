#pragma once
// Paths as presets write them: folders end with a separator, relative paths
// are resolved against base folders, %NAME% is expanded.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

class Environment;

// Windows paths ('\', "X:\", "\\server") or Linux paths ('/', where '\' is
// accepted as a separator too so Windows-style relative paths work).
enum class PathStyle { kWindows, kPosix };
#ifdef _WIN32
inline constexpr PathStyle kHostStyle = PathStyle::kWindows;
inline constexpr wchar_t kSep = L'\\';
#else
inline constexpr PathStyle kHostStyle = PathStyle::kPosix;
inline constexpr wchar_t kSep = L'/';
#endif

inline constexpr wchar_t SeparatorOf(PathStyle style) {
  return style == PathStyle::kWindows ? L'\\' : L'/';
}
bool IsPathSep(wchar_t c, PathStyle style = kHostStyle);

// Windows: "\\..." or "X:\..."; Linux: a leading '/' or '\'.
bool IsAbsolutePath(std::wstring_view path, PathStyle style = kHostStyle);

// Replaces every %NAME% whose variable is set; names that are not set stay as
// written. The result is never truncated.
void ExpandEnvironment(std::wstring& path, const Environment& env);

// ExpandEnvironment, then a relative path gets the first non-empty base of
// baseC, baseB, baseA in front of it (the bases end with a separator).
void ResolvePath(std::wstring_view baseA, std::wstring_view baseB, std::wstring_view baseC,
                 std::wstring& path, const Environment& env, PathStyle style = kHostStyle);

// The text after the last separator; a single trailing separator is ignored
// when searching and kept in the result.
std::wstring LastPathComponent(std::wstring_view path, PathStyle style = kHostStyle);

// The path up to and including its last separator (empty when none).
std::wstring FolderOfPath(std::wstring_view path, PathStyle style = kHostStyle);

// Appends the style's separator unless the text already ends with one.
std::wstring IncludeTrailingSeparator(std::wstring_view path, PathStyle style = kHostStyle);

// Where a path has '*' or '?': nowhere, only in the name, or in the folder
// part (up to the last ':', '\' or '/'). The numbers are the design's codes.
enum class Wildcards : uint8_t { kNone = 0, kInName = 1, kInFolder = 255 };
Wildcards WildcardKind(std::wstring_view path);

}  // namespace zv
