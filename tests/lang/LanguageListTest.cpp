/*
 * Checks how the language choices are built, sorted and preselected, and which files of a folder
 * count as languages.
 */
#include <gtest/gtest.h>

#include "lang/LanguageList.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using Names = std::vector<std::wstring>;

TEST(LanguageList, SortedAfterTheNotSetEntryWithCaseInsensitiveSelection) {
  struct Case {
    Names names;
    std::wstring language;
    Names entries;
    // Index into entries, where 0 is the not-set entry. An empty or unknown language gives 0; "EN"
    // finds "en" at 2, after "(none)" and "de".
    size_t selected;
  } cases[] = {
      {{L"en", L"de"}, L"de", {L"(none)", L"de", L"en"}, 1},
      {{L"en", L"de"}, L"EN", {L"(none)", L"de", L"en"}, 2},
      {{L"en", L"de"}, L"", {L"(none)", L"de", L"en"}, 0},
      {{L"en", L"de"}, L"fr", {L"(none)", L"de", L"en"}, 0},
      {{L"b", L"C", L"a"}, L"c", {L"(none)", L"a", L"b", L"C"}, 3},
      {{}, L"de", {L"(none)"}, 0},
      {{L"(none)"}, L"(none)", {L"(none)", L"(none)"}, 1},
  };
  for (const Case& c : cases) {
    const TLanguageList list = BuildLanguageList(c.names, c.language, L"(none)");
    EXPECT_EQ(list.Entries, c.entries) << c.language;
    EXPECT_EQ(list.Selected, c.selected) << c.language;
  }
}

TEST(LanguageList, NotSetEntryStaysFirstWhateverItsText) {
  const TLanguageList list = BuildLanguageList({L"Afrikaans"}, L"", L"[не задан]");
  EXPECT_EQ(list.Entries, (Names{L"[не задан]", L"Afrikaans"}));
}

TEST(LanguageList, FilesOfTheFolder) {
  test::TempDir dir;
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(ListLanguageFiles(SystemFileSystem(), dir.Path(L"Missing\\")).empty());
  for (const wchar_t* name : {L"en.lng", L"De.LNG", L"notes.txt", L"a.b.lng"}) dir.WriteText(name, L"");
  dir.MakeFolder(L"folder.lng");
  // Only the last extension is cut, in any letter case, so "a.b.lng" gives "a.b". Other files are
  // left out, and so is a folder named like a language file.
  EXPECT_EQ(ListLanguageFiles(SystemFileSystem(), dir.path()), (Names{L"a.b", L"De", L"en"}));
}

}  // namespace
}  // namespace zv
