/*
 * Pins the path helpers as plain string functions: a PathStyle argument picks the separator rules
 * and a MapEnvironment supplies the variables, so results don't depend on the machine running the
 * tests. Windows style splits only at a backslash, while Posix style accepts both slashes.
 * ResolvePath combines the other pieces, expanding variables before it decides whether a base
 * folder is needed.
 */
#include <gtest/gtest.h>

#include "foundation/PathUtils.h"
#include "platform/Environment.h"

namespace zv {
namespace {

constexpr PathStyle W = PathStyle::kWindows;
constexpr PathStyle P = PathStyle::kPosix;

// Windows style needs a drive with a backslash or a leading double backslash; C:x and \x still
// depend on a current folder or drive, so they count as relative.
TEST(IsAbsolutePath, BothStyles) {
  struct Case {
    std::wstring path;
    PathStyle style;
    bool absolute;
  } cases[] = {
      {L"C:\\x", W, true},    {L"\\\\server\\share", W, true}, {L"C:x", W, false}, {L"C:/x", W, false},
      {L"\\x", W, false},     {L"x\\y", W, false},             {L"", W, false},    {L"/etc/x", P, true},
      {L"\\etc\\x", P, true}, {L"x/y", P, false},              {L"C:\\x", P, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path, c.style), c.absolute) << c.path;
}

TEST(ExpandEnvironment, ReplacesKnownNamesAndKeepsOthers) {
  // EMPTY is defined with no text, so it expands to nothing, whereas an undefined name keeps its
  // percent signs.
  MapEnvironment env({{L"TEMP", L"C:\\Temp"}, {L"B", L"bee"}, {L"EMPTY", L""}});
  struct Case {
    std::wstring in, out;
  } cases[] = {
      {L"%TEMP%\\a.txt", L"C:\\Temp\\a.txt"},
      {L"%NOPE%\\a", L"%NOPE%\\a"},
      {L"%NOPE%B%", L"%NOPEbee"},  // the unknown name's closing '%' opens the next one
      {L"50%", L"50%"},
      {L"%%", L"%%"},
      {L"x%EMPTY%y", L"xy"},
      {L"no percent", L"no percent"},
  };
  for (const auto& c : cases) {
    std::wstring path = c.in;
    ExpandEnvironment(path, env);
    EXPECT_EQ(path, c.out) << c.in;
  }
}

TEST(ExpandEnvironment, LongExpansionsAreKeptWhole) {
  const std::wstring longValue(400, L'v');
  MapEnvironment env(std::map<std::wstring, std::wstring>{{L"LONG", longValue}});
  std::wstring path = L"%LONG%\\tail";
  ExpandEnvironment(path, env);
  EXPECT_EQ(path, longValue + L"\\tail");
}

TEST(ResolvePath, MostSpecificBaseWinsAfterExpansion) {
  MapEnvironment env(std::map<std::wstring, std::wstring>{{L"TEMP", L"C:\\Temp"}});
  struct Case {
    std::wstring a, b, c, path, out;
    PathStyle style;
  } cases[] = {
      {L"A\\", L"", L"C\\", L"a.txt", L"C\\a.txt", W},
      {L"A\\", L"B\\", L"", L"a.txt", L"B\\a.txt", W},
      {L"A\\", L"", L"", L"a.txt", L"A\\a.txt", W},
      {L"", L"", L"", L"a.txt", L"a.txt", W},
      {L"A\\", L"B\\", L"C\\", L"%TEMP%\\a.txt", L"C:\\Temp\\a.txt", W},
      {L"/a/", L"", L"", L"sub\\x", L"/a/sub\\x", P},
      {L"/a/", L"", L"", L"/abs", L"/abs", P},
  };
  for (const auto& c : cases) {
    std::wstring path = c.path;
    ResolvePath(c.a, c.b, c.c, path, env, c.style);
    EXPECT_EQ(path, c.out) << c.path;
  }
}

TEST(LastPathComponent, BothStyles) {
  struct Case {
    std::wstring path, last;
    PathStyle style;
  } cases[] = {
      {L"C:\\a\\b", L"b", W}, {L"C:\\a\\b\\", L"b\\", W}, {L"b", L"b", W},   {L"", L"", W},
      {L"/a/b/", L"b/", P},   {L"/a/b", L"b", P},         {L"a\\b", L"b", P}, {L"a/b", L"a/b", W},
  };
  for (const auto& c : cases) EXPECT_EQ(LastPathComponent(c.path, c.style), c.last) << c.path;
}

TEST(PathHelpers, FolderOfPathAndTrailingSeparator) {
  EXPECT_EQ(FolderOfPath(L"C:\\a\\b.zv", W), L"C:\\a\\");
  EXPECT_EQ(FolderOfPath(L"b.zv", W), L"");
  EXPECT_EQ(FolderOfPath(L"/a/b.zv", P), L"/a/");
  EXPECT_EQ(IncludeTrailingSeparator(L"C:\\a", W), L"C:\\a\\");
  EXPECT_EQ(IncludeTrailingSeparator(L"C:\\a\\", W), L"C:\\a\\");
  EXPECT_EQ(IncludeTrailingSeparator(L"/a", P), L"/a/");
  // Either slash already counts as a trailing separator in Posix style, so no second one is added.
  EXPECT_EQ(IncludeTrailingSeparator(L"/a\\", P), L"/a\\");
}

// No style is passed here, so both slashes end the folder part. In C:*.txt no slash follows the
// star, which makes it a name wildcard.
TEST(WildcardKind, NameOrFolderPart) {
  struct Case {
    std::wstring path;
    Wildcards kind;
  } cases[] = {
      {L"C:\\dir\\*.txt", Wildcards::kInName},  {L"C:\\d*r\\file.txt", Wildcards::kInFolder},
      {L"C:\\dir\\file.txt", Wildcards::kNone}, {L"/d?r/x", Wildcards::kInFolder},
      {L"C:*.txt", Wildcards::kInName},          {L"a?", Wildcards::kInName},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardKind(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace zv
