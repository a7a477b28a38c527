/*
 * Checks the text that lists the pre- and post-actions of the main settings, a category and a
 * preset, and the shortened form of it for a viewer box. The tests fill plain structs in memory
 * and compare the whole string, so headings, group order and line ends all count. A null preset
 * pointer stands for a category node. The last test passes the built text on to ViewerBoxText,
 * which limits both the width and the number of lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "windowrules/ActionsViewerText.h"

namespace zv {
namespace {

struct Node {
  TMainSettings main;
  TCategoryInfo category;
  TPresetInfo preset;
};

// The two names make up the headings: the category's is "Games\Config.ini", the preset's
// "Games\Fast.zv".
Node GamesFast() {
  Node node;
  node.category.FolderName = L"Games";
  node.preset.FileName = L"Fast.zv";
  return node;
}

// The lists left empty here, such as the category's pre-actions, must not leave a heading behind.
TEST(ActionsViewerTextTest, OneLineEachOfMainPreCategoryPostAndPresetPre) {
  Node node = GamesFast();
  node.main.PreActions = {L"main pre"};
  node.category.PostActions = {L"category post"};
  node.preset.PreActions = {L"preset pre"};
  EXPECT_EQ(BuildPrePostActionsText(node.main, &node.category, &node.preset),
            L"[PreActions]\r\n"
            L" > Config.ini:\r\n"
            L"main pre\r\n"
            L" > Games\\Fast.zv:\r\n"
            L"preset pre\r\n"
            L"\r\n"
            L"[PostActions]\r\n"
            L" > Games\\Config.ini:\r\n"
            L"category post\r\n");
}

// Pre-actions outermost first, post-actions innermost first: the order they run.
TEST(ActionsViewerTextTest, AllSixListsInTheirRunningOrder) {
  Node node = GamesFast();
  node.main.PreActions = {L"m1", L"m2"};
  node.main.PostActions = {L"M"};
  node.category.PreActions = {L"c"};
  node.category.PostActions = {L"C"};
  node.preset.PreActions = {L"p"};
  node.preset.PostActions = {L"; a comment line", L"P"};
  EXPECT_EQ(BuildPrePostActionsText(node.main, &node.category, &node.preset),
            L"[PreActions]\r\n > Config.ini:\r\nm1\r\nm2\r\n > Games\\Config.ini:\r\nc\r\n"
            L" > Games\\Fast.zv:\r\np\r\n"
            L"\r\n[PostActions]\r\n > Games\\Fast.zv:\r\n; a comment line\r\nP\r\n"
            L" > Games\\Config.ini:\r\nC\r\n > Config.ini:\r\nM\r\n");
}

TEST(ActionsViewerTextTest, NodesAndListsThatLeaveGroupsOut) {
  struct Case {
    const char* what;
    bool withPreset;
    const wchar_t* folderName;
    bool mainPost;
    bool presetPre;
    bool presetPost;
    const wchar_t* expected;
  };
  // The blank line belongs to the [PostActions] heading and stands there even when no pre-actions
  // come before it. An empty folder name still gets its backslash, hence "\Free.zv".
  const Case cases[] = {
      {"every list empty", true, L"Games", false, false, false, L""},
      {"only a post list", true, L"Games", true, false, false, L"\r\n[PostActions]\r\n > Config.ini:\r\nM\r\n"},
      {"category node: no preset group", false, L"Games", true, true, true,
       L"\r\n[PostActions]\r\n > Config.ini:\r\nM\r\n"},
      {"free preset: empty folder name", true, L"", false, true, false, L"[PreActions]\r\n > \\Free.zv:\r\np\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node node;
    node.category.FolderName = c.folderName;
    node.preset.FileName = L"Free.zv";
    if (c.mainPost) node.main.PostActions = {L"M"};
    if (c.presetPre) node.preset.PreActions = {L"p"};
    if (c.presetPost) node.preset.PostActions = {L"P"};
    // In the category case the preset's lists are filled but a null pointer is passed, so neither
    // p nor P may show up.
    EXPECT_EQ(BuildPrePostActionsText(node.main, &node.category, c.withPreset ? &node.preset : nullptr), c.expected);
  }
}

TEST(ActionsViewerTextTest, CategoryNodeShowsMainAndCategoryGroups) {
  Node node = GamesFast();
  node.main.PreActions = {L"m"};
  node.category.PreActions = {L"c"};
  node.category.PostActions = {L"C"};
  EXPECT_EQ(BuildPrePostActionsText(node.main, &node.category, nullptr),
            L"[PreActions]\r\n > Config.ini:\r\nm\r\n > Games\\Config.ini:\r\nc\r\n"
            L"\r\n[PostActions]\r\n > Games\\Config.ini:\r\nC\r\n");
}

// A long list keeps its first lines, each cut, and says how many follow.
TEST(ActionsViewerTextTest, TheBoxShowsALongListCut) {
  Node node = GamesFast();
  for (int i = 0; i < 30000; ++i) node.preset.PreActions.push_back(L"#wait|" + std::to_wstring(i));
  // Index 0 is made longer than kViewerLineWidth, so the same text tests the cut within a line and
  // the cut of the list.
  node.preset.PreActions[0] = std::wstring(500, L'x');
  const std::wstring text = ViewerBoxText(BuildPrePostActionsText(node.main, &node.category, &node.preset));
  const std::wstring expectedStart =
      L"[PreActions]\r\n > Games\\Fast.zv:\r\n" + std::wstring(kViewerLineWidth, L'x') + L"...\r\n#wait|1\r\n";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  // The section and group headings take two lines, so the text has 30002, and the action with
  // index i stands on line i + 3. If kViewerLines were 100, the last one shown would be #wait|97,
  // with 29902 more lines.
  const std::wstring expectedEnd = L"#wait|" + std::to_wstring(kViewerLines - 3) + L"\r\n... and " +
                                   std::to_wstring(30002 - kViewerLines) + L" more lines\r\n";
  EXPECT_TRUE(text.ends_with(expectedEnd)) << text.substr(text.size() - 80);
  // A short text stays as it is.
  EXPECT_EQ(ViewerBoxText(L"[PreActions]\r\n > Config.ini:\r\nm\r\n"), L"[PreActions]\r\n > Config.ini:\r\nm\r\n");
}

}  // namespace
}  // namespace zv
