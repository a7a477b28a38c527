// Captured presets name paths through the user's folders where they can, so
// that they work for another user.

#include <gtest/gtest.h>

#include "capture/PresetPaths.h"
#include "foundation/PathUtils.h"

namespace zv {
namespace {

// `text` with every "/" turned into the host's separator, and a leading
// "C:" dropped on Linux.
std::wstring Host(std::wstring text) {
#ifndef _WIN32
  if (text.starts_with(L"C:")) text.erase(0, 2);
#endif
  for (wchar_t& c : text)
    if (c == L'/') c = kSep;
  return text;
}

TEST(PresetPaths, TheClosestBaseNamesThePath) {
  MapEnvironment env({{L"USERPROFILE", Host(L"C:/Users/ann")},
                      {L"APPDATA", Host(L"C:/Users/ann/AppData/Roaming/")},
                      {L"HOME", L"relative/home"}});
  const PresetPathNamer names(env, Host(L"C:/Tools/zarvo/"));
  const struct {
    const wchar_t* path;
    const wchar_t* named;
  } cases[] = {
      {L"C:/Users/ann/AppData/Roaming/Editor/settings.ini", L"%APPDATA%/Editor/settings.ini"},
      {L"C:/Users/ann/Documents/notes.txt", L"%USERPROFILE%/Documents/notes.txt"},
      {L"C:/Users/anna/notes.txt", L"C:/Users/anna/notes.txt"},
      {L"C:/Tools/zarvo/Sandbox/editor.ini", L"Sandbox/editor.ini"},
      {L"C:/Other/editor.ini", L"C:/Other/editor.ini"},
      {L"C:/Users/ann/", L"%USERPROFILE%/"},
  };
  for (const auto& c : cases) EXPECT_EQ(names.Name(Host(c.path)), Host(c.named)) << c.path;
}

// Command lines expand %NAME%, split at "|", read masks, end at a line
// break and lose the blanks at either end of a field: a path that would
// be read as another is named with a reason.
TEST(PresetPaths, PathsACommandLineWouldMisreadAreFound) {
  const struct {
    const wchar_t* path;
    bool nameable;
  } cases[] = {
      {L"C:/Users/ann/My Settings/a b.ini", true},
      {L"C:/Users/ann/Data/", true},
      {L"C:/Users/ann/x ", false},
      {L"C:/Users/ann/ x", false},
      {L"C:/Users/ann/dir /x", false},
      {L"C:/Users/ann/a\tb", true},
      {L"C:/Users/ann/tab\t", false},
      {L"C:/Users/ann/a\nb", false},
      {L"C:/Users/ann/a\rb", false},
      {L"C:/Users/ann/%HOME%.ini", false},
      {L"C:/Users/ann/a|b.ini", false},
      {L"C:/Users/ann/*.ini", false},
      {L"C:/Users/ann/a?.ini", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!WhyFileCommandsCannotName(Host(c.path)).has_value(), c.nameable) << Shown(c.path);
#ifndef _WIN32
  EXPECT_TRUE(WhyFileCommandsCannotName(L"/home/ann/a\\b"));
#endif
}

TEST(PresetPaths, ShownTextsStayOnTheirLine) {
  EXPECT_EQ(Shown(L"a\nb\r\x7f c"), L"a<U+000A>b<U+000D><U+007F> c");
}

#ifdef _WIN32
TEST(PresetPaths, WindowsPathsMatchWithoutLetterCase) {
  MapEnvironment env;
  env.Set(L"APPDATA", L"C:\\Users\\Ann\\AppData\\Roaming");
  EXPECT_EQ(PresetPathNamer(env, L"").Name(L"c:\\users\\ann\\appdata\\roaming\\x.ini"), L"%APPDATA%\\x.ini");
}
#endif

}  // namespace
}  // namespace zv
