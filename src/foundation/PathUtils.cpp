/*
 * Classifies, expands, resolves and splits path texts without looking at the file system. The
 * style argument decides what counts as a separator or a root. ResolvePath builds on the others:
 * it expands variables first and then puts a base folder in front of a path that is still
 * relative.
 */
#include "foundation/PathUtils.h"

#include "platform/Environment.h"

namespace zv {

bool IsPathSep(wchar_t c, PathStyle style) {
  return c == L'\\' || (style == PathStyle::kPosix && c == L'/');
}

bool IsAbsolutePath(std::wstring_view path, PathStyle style) {
  if (style == PathStyle::kPosix) return !path.empty() && IsPathSep(path[0], style);
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') return true;
  return path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
}

void ExpandEnvironment(std::wstring& path, const Environment& env) {
  if (path.find(L'%') == std::wstring::npos) return;
  std::wstring out;
  size_t i = 0;
  while (i < path.size()) {
    const size_t open = path.find(L'%', i);
    const size_t close = open == std::wstring::npos ? open : path.find(L'%', open + 1);
    if (close == std::wstring::npos) {
      out.append(path, i, std::wstring::npos);
      break;
    }
    out.append(path, i, open - i);
    const std::wstring name = path.substr(open + 1, close - open - 1);
    // An empty name, as in "%%", is not looked up and is treated like an unknown one.
    const auto value = name.empty() ? std::nullopt : env.Lookup(name);
    if (value) {
      // The value is copied out without being scanned again, so a '%' inside it opens no
      // reference.
      out += *value;
      i = close + 1;
    } else {
      // As the system does: an unknown name stays, and its closing '%' may
      // open the next reference.
      out.append(path, open, close - open);
      // With A unset and B set to "x", "%A%B%" first yields "%A", then reads "%B%" from that same
      // '%' and ends as "%Ax".
      i = close;
    }
  }
  path = std::move(out);
}

void ResolvePath(std::wstring_view baseA, std::wstring_view baseB, std::wstring_view baseC,
                 std::wstring& path, const Environment& env, PathStyle style) {
  ExpandEnvironment(path, env);
  // Tested only after the expansion, because a variable may supply the root.
  if (IsAbsolutePath(path, style)) return;
  for (const std::wstring_view base : {baseC, baseB, baseA}) {
    if (!base.empty()) {
      path.insert(0, base);
      return;
    }
  }
}

std::wstring LastPathComponent(std::wstring_view path, PathStyle style) {
  if (path.empty()) return {};
  size_t end = path.size();
  // Without this step "a\b\" would give an empty text; with it the search starts before the last
  // '\' and the result is "b\".
  if (IsPathSep(path[end - 1], style)) --end;
  size_t start = end;
  while (start > 0 && !IsPathSep(path[start - 1], style)) --start;
  return std::wstring(path.substr(start));
}

std::wstring FolderOfPath(std::wstring_view path, PathStyle style) {
  size_t end = path.size();
  while (end > 0 && !IsPathSep(path[end - 1], style)) --end;
  return std::wstring(path.substr(0, end));
}

std::wstring IncludeTrailingSeparator(std::wstring_view path, PathStyle style) {
  std::wstring out(path);
  // An empty text becomes a separator alone.
  if (out.empty() || !IsPathSep(out.back(), style)) out.push_back(SeparatorOf(style));
  return out;
}

Wildcards WildcardKind(std::wstring_view path) {
  const size_t split = path.find_last_of(L":\\/");
  const size_t nameStart = split == std::wstring_view::npos ? 0 : split + 1;
  // The first wildcard decides, so one in the folder part outweighs one in the name: in "a*\b?"
  // the name starts at 3 and the first wildcard is at 1, which gives kInFolder.
  const size_t wild = path.find_first_of(L"*?");
  if (wild == std::wstring_view::npos) return Wildcards::kNone;
  return wild >= nameStart ? Wildcards::kInName : Wildcards::kInFolder;
}

}  // namespace zv
