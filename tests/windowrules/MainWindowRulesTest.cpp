/*
 * Checks the decisions behind the main window as plain function calls: values go in, a value comes
 * out, and no window is created. Tables set inputs beside the expected result and a loop compares
 * them row by row. The node kind links several tests: ClassifyNode derives it from a node's
 * existence, boldness and text, and the menu, file and folder rules take it as input. The other
 * tests cover keys, the left pane's width and the information shown for a node.
 */
#include "windowrules/MainWindowRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/PathUtils.h"

namespace zv {
namespace {

// ClassifyNode gets this title as an argument, so the comparison follows whatever text the caller
// passes and not a fixed one.
const std::wstring kFree = L"> Free presets <";

TEST(MainWindowRulesTest, NodesAreToldApartByBoldTextAndTheFreePresetsTitle) {
  struct Case {
    bool exists;
    bool bold;
    std::wstring text;
    NodeKind expected;
  };
  const Case cases[] = {
      {false, false, L"", NodeKind::kNone},
      {true, true, L"Games", NodeKind::kCategory},
      {true, true, kFree, NodeKind::kFreePresets},
      {true, false, L"Fast", NodeKind::kPreset},
      // Only a bold node can be the free presets node.
      {true, false, kFree, NodeKind::kPreset},
      // The title is compared exactly.
      {true, true, L"> free presets <", NodeKind::kCategory},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyNode(c.exists, c.bold, c.text, kFree), c.expected) << c.text;
  }
}

// Entries: 0 Apply, 1 Show changes, 2 Edit, 3 Create new, 4 separator,
// 5 Pre/PostActions, 6 separator, 7 Open file, 8 Open folder, 9 separator, 10 Undo,
// 11 Record a preset.
TEST(MainWindowRulesTest, ContextMenuEntriesByNodeKind) {
  struct Case {
    NodeKind kind;
    bool undoable;
    MenuVisibility expected;
  };
  // Undo (10) appears only for a preset that can be undone; the flag changes nothing for a
  // category. Separator 9 is shown exactly when Undo or Record a preset (11) is, so the menu never
  // ends in a separator. Separator 4 goes with the preset entries above it. Open file (7) is
  // hidden for the free presets node alone.
  const Case cases[] = {
      {NodeKind::kPreset, false, {true, true, false, false, true, true, true, true, true, false, false, false}},
      {NodeKind::kPreset, true, {true, true, false, false, true, true, true, true, true, true, true, false}},
      {NodeKind::kCategory, false, {false, false, false, false, false, true, true, true, true, true, false, true}},
      {NodeKind::kCategory, true, {false, false, false, false, false, true, true, true, true, true, false, true}},
      {NodeKind::kNone, false, {false, false, false, false, false, true, true, true, true, false, false, false}},
      {NodeKind::kFreePresets, false, {false, false, false, false, false, true, true, false, true, true, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContextMenuVisibility(c.kind, c.undoable), c.expected) << static_cast<int>(c.kind) << c.undoable;
  }
}

TEST(MainWindowRulesTest, AcceleratorsAreEnterF9F3AndShiftF3AndNoF4) {
  std::vector<std::pair<uint16_t, bool>> keys;
  for (const TMenuEntry& entry : AcceleratedEntries()) keys.emplace_back(entry.key, entry.shift);
  // Virtual key codes: 13 is Enter, 0x78 F9 and 0x72 F3, the last one listed without and with
  // Shift. The whole list is compared, order included, so an added accelerator such as F4 (0x73)
  // fails here.
  const std::vector<std::pair<uint16_t, bool>> expected = {{13, false}, {0x78, false}, {0x72, false}, {0x72, true}};
  EXPECT_EQ(keys, expected);
}

TEST(MainWindowRulesTest, KeysActOnReleaseOnlyAfterTheirOwnPress) {
  struct Case {
    uint32_t lastKeyDown;
    uint32_t released;
    KeyAction expected;
  };
  // A release acts only if the last key pressed was the same one. Zero stands for no press seen,
  // so a release of Enter (13) or F5 (116) after it does nothing. The last two rows have matching
  // codes that simply have no action.
  const Case cases[] = {
      {13, 13, KeyAction::kApply},
      {27, 27, KeyAction::kExit},
      {116, 116, KeyAction::kReread},
      // The press went to another window, or an accelerator consumed it.
      {0, 13, KeyAction::kNone},
      {0, 116, KeyAction::kNone},
      {65, 27, KeyAction::kNone},
      // F4 and Shift+F4 do nothing.
      {115, 115, KeyAction::kNone},
      {65, 65, KeyAction::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyReleaseAction(c.lastKeyDown, c.released), c.expected) << c.lastKeyDown << " " << c.released;
  }
}

TEST(MainWindowRulesTest, LeftPaneWidthRoundsHalvesToEven) {
  struct Case {
    int windowWidth;
    double ratio;
    int expected;
  };
  // Exact halves separate this from ordinary rounding up: 541 * 0.5 = 270.5 gives 270, 543 * 0.5 =
  // 271.5 gives 272, and 5 * 0.5 = 2.5 gives 2. Rounding halves up would give 271 and 3 for the
  // first and last of these.
  const Case cases[] = {
      {540, 0.5, 270}, {541, 0.5, 270}, {543, 0.5, 272}, {1000, 0.3333, 333}, {800, 0.25, 200}, {5, 0.5, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftPaneWidth(c.windowWidth, c.ratio), c.expected) << c.windowWidth << " " << c.ratio;
  }
  // A splitter move and a resize keep the share.
  EXPECT_EQ(LeftPaneWidth(1200, LeftPaneRatio(150, 600)), 300);
  // A window of width 0 has no share to compute, so the initial ratio is returned instead of
  // dividing by zero.
  EXPECT_EQ(LeftPaneRatio(10, 0), kInitialLeftPaneRatio);
}

TEST(MainWindowRulesTest, InformationForPresetsAndCategories) {
  auto category = std::make_shared<TCategoryInfo>();
  // The C++ literal holds a backslash and an n, as a configuration file would; decoding turns the
  // pair into CR LF.
  category->Configuration.Description = L"Games\\nand more";
  TPresetInfo withAuthor;
  withAuthor.Configuration.Author = L"Ann";
  // After decoding, the first escape is a tab and the doubled backslash is one backslash. The n
  // behind it stays a letter, which fails if the text is decoded twice.
  withAuthor.Configuration.Description = L"a\\tb\\\\n";
  TPresetInfo withoutAuthor;

  const TNodeInformation categoryInfo = NodeInformation(category.get(), nullptr);
  EXPECT_FALSE(categoryInfo.applyEnabled);
  EXPECT_FALSE(categoryInfo.authorBarVisible);
  EXPECT_EQ(categoryInfo.description, L"Games\r\nand more");

  // Both pointers are set here, and the preset's description wins over the category's.
  const TNodeInformation authored = NodeInformation(category.get(), &withAuthor);
  EXPECT_TRUE(authored.applyEnabled);
  EXPECT_TRUE(authored.authorBarVisible);
  EXPECT_EQ(authored.authorBarHeight, 24);
  EXPECT_TRUE(authored.authorCaptionVisible);
  EXPECT_EQ(authored.author, L"Ann");
  EXPECT_EQ(authored.description, L"a\tb\\n");

  const TNodeInformation anonymous = NodeInformation(category.get(), &withoutAuthor);
  EXPECT_TRUE(anonymous.authorBarVisible);
  // Without an author the bar stays visible but shrinks from 24 to 6, and only the caption is
  // hidden.
  EXPECT_EQ(anonymous.authorBarHeight, 6);
  EXPECT_FALSE(anonymous.authorCaptionVisible);
  EXPECT_EQ(anonymous.author, L"");

  EXPECT_EQ(NodeInformation(nullptr, nullptr).description, L"");
}

// Long paragraphs and long descriptions show their start only, for presets
// and categories alike; the cut is made after the escapes are decoded.
TEST(MainWindowRulesTest, LongDescriptionsShowTheirStart) {
  // A million characters with no line break, meant to be far longer than one paragraph may be.
  std::wstring words;
  for (int i = 0; i < 200000; ++i) words += L"word ";
  const std::wstring paragraph = words.substr(0, kDescriptionParagraphLimit);
  std::wstring paragraphs, paragraphsShown;
  while (paragraphs.size() < 2 * kDescriptionLimit) paragraphs += paragraph + L"\\n";
  while (paragraphsShown.size() < kDescriptionLimit) paragraphsShown += paragraph + L"\r\n";
  struct Case {
    std::wstring description;
    std::wstring shown;
  };
  // In the first row the escaped backslash decodes to one character and uses up one place of the
  // limit, hence limit - 1 characters of the words. The second row shows that cutting one
  // paragraph leaves the next intact. A paragraph of exactly the limit gets no dots. In the last
  // row the total limit applies, and each CR LF counts as two characters towards it.
  const Case cases[] = {
      {L"\\\\" + words, L"\\" + words.substr(0, kDescriptionParagraphLimit - 1) + L"..."},
      {words + L"\\nnext", paragraph + L"...\r\nnext"},
      {paragraph, paragraph},
      {paragraphs, paragraphsShown.substr(0, kDescriptionLimit) + L"..."},
  };
  auto category = std::make_shared<TCategoryInfo>();
  TPresetInfo preset;
  for (const Case& c : cases) {
    // Both owners get the same text, so the two calls below must agree whichever one supplies the
    // description.
    category->Configuration.Description = c.description;
    preset.Configuration.Description = c.description;
    EXPECT_EQ(NodeInformation(category.get(), &preset).description, c.shown) << c.description.size();
    EXPECT_EQ(NodeInformation(category.get(), nullptr).description, c.shown) << c.description.size();
  }
}

TEST(MainWindowRulesTest, FilesAndFoldersOpenedForEachNodeKind) {
  const std::wstring sep(1, kSep);
  TNodePaths paths;
  paths.programFolder = L"P" + sep;
  paths.categoryFolder = L"P" + sep + L"Presets" + sep + L"Games" + sep;
  paths.presetFile = paths.categoryFolder + L"Fast.zv";
  struct Case {
    NodeKind kind;
    std::wstring file;
    std::wstring folder;
  };
  // A preset opens its own file, yet its folder is the category's. The free presets node is
  // treated like a category, and with no node both answers fall back to the program folder.
  const Case cases[] = {
      {NodeKind::kNone, paths.programFolder + L"Config.ini", paths.programFolder},
      {NodeKind::kCategory, paths.categoryFolder + L"Config.ini", paths.categoryFolder},
      {NodeKind::kFreePresets, paths.categoryFolder + L"Config.ini", paths.categoryFolder},
      {NodeKind::kPreset, paths.presetFile, paths.categoryFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileToOpen(c.kind, paths), c.file);
    EXPECT_EQ(FolderToOpen(c.kind, paths), c.folder);
  }
}

}  // namespace
}  // namespace zv
