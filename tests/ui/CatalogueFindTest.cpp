// Finding a preset in the main window as the user meets it: the real window
// under Wine, the search box typed into and the keys sent as messages
// (Windows only).

#include "ui/CatalogueFind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AppFixture.h"
#include "ui/MainUnit.h"
#include "ui/MainWindowStart.h"
#include "ui/Screenshot.h"

namespace zv {
namespace {

using Lines = std::vector<std::wstring>;

class CatalogueFindTest : public test::AppFixture {
 protected:
  CatalogueFindTest() {
    dir_.WriteText(L"Config.ini",
                   L"[Configuration]\r\nPresetsDirectory=Presets\r\nFreePresetsDirectory=Free\r\nShowFreePresets=1\r\n"
                   L"ShowProgress=0\r\nLastCategory=Games\r\n");
    dir_.WriteText(L"Presets\\Games\\Config.ini", L"[Configuration]\r\nName=Games\r\nLastPreset=Fast.zv\r\n");
    dir_.WriteText(L"Presets\\Games\\Fast.zv", L"[Configuration]\r\nName=Fast\r\nAuthor=Ann\r\n[im|" +
                                                   dir_.Path(L"target.ini") + L"|General]\r\nKey=1\r\n");
    dir_.WriteText(L"Presets\\Games\\Road.zv", L"[Configuration]\r\nName=Road\r\nDescription=A dark\\nroad\r\n");
    dir_.WriteText(L"Presets\\Games\\Night.zv",
                   L"\uFEFF[Configuration]\r\nName=Dark night\r\nName.1049=Тёмная ночь\r\n");
    dir_.WriteText(L"Presets\\Tools\\Tool.zv", L"[Configuration]\r\nName=Dark tool\r\n");
    dir_.WriteText(L"Presets\\Tools\\Saw.zv", L"[Configuration]\r\nName=Saw\r\n");
    dir_.WriteText(L"Presets\\Empty\\Config.ini", L"[Configuration]\r\nName=Empty\r\n");
    dir_.WriteText(L"Free\\f.zv", L"[Configuration]\r\nName=Free one\r\nDescription=Dark and free\r\n");
  }

  ~CatalogueFindTest() override {
    unit_.reset();
    ui::Window::PumpPendingMessages();
  }

  void Start() {
    unit_ = test::StartMainWindow(app_, {}, [this](MainUnit& unit) { unit.endProcess = [this] { ++ended_; }; });
    unit_->WaitForAppliedMarks();
  }

  ui::TreeView& Tree() { return unit_->Tree(); }
  ui::Edit& Box() { return unit_->SearchBox(); }

  // Types `text` into the box, as the keyboard would, after what it holds.
  void Type(const std::wstring& text) {
    Box().Focus();
    for (wchar_t c : text) PostMessageW(Box().hwnd(), WM_CHAR, c, 1);
    ui::Window::PumpPendingMessages();
  }

  void PressKeyIn(HWND control, UINT vk) {
    PostMessageW(control, WM_KEYDOWN, vk, 1);
    PostMessageW(control, WM_KEYUP, vk, 0xC0000001);
    ui::Window::PumpPendingMessages();
  }

  // The tree as text: a root a line; its presets below it, indented, when
  // it is expanded; "*" after a marked preset; "<" after the selected node.
  Lines Shown() {
    Lines lines;
    for (HTREEITEM root = Tree().FirstRoot(); root; root = Tree().NextSibling(root)) {
      lines.push_back(Line(root, L""));
      if (!Tree().IsExpanded(root)) continue;
      for (HTREEITEM node = Tree().FirstChild(root); node; node = Tree().NextSibling(node))
        lines.push_back(Line(node, L"  "));
    }
    return lines;
  }
  std::wstring Line(HTREEITEM node, const std::wstring& indent) {
    return indent + Tree().NodeText(node) + (Tree().IsMarked(node) ? L" *" : L"") +
           (Tree().Selected() == node ? L" <" : L"");
  }

  HTREEITEM Node(const std::wstring& root, const std::wstring& child) {
    HTREEITEM node = Tree().FirstRoot();
    while (node && Tree().NodeText(node) != root) node = Tree().NextSibling(node);
    for (node = node ? Tree().FirstChild(node) : nullptr; node && Tree().NodeText(node) != child;)
      node = Tree().NextSibling(node);
    return node;
  }

  // 30 categories "Bulk 10" to "Bulk 39" of 10 presets "Bulk preset C.P".
  void WriteBulkCategories() {
    for (int c = 10; c < 40; ++c)
      for (int p = 0; p < 10; ++p)
        dir_.WriteText(L"Presets\\Bulk " + std::to_wstring(c) + L"\\P" + std::to_wstring(p) + L".zv",
                       L"[Configuration]\r\nName=Bulk preset " + std::to_wstring(c) + L"." + std::to_wstring(p) +
                           L"\r\n");
  }

  // Until the tree has expanded what it opens from its timer.
  void WaitForTheGroupsToOpen() {
    const auto deadline = GetTickCount64() + 10000;
    while (Tree().ExpansionPending() && GetTickCount64() < deadline) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      ui::Window::PumpPendingMessages();
    }
  }

  int Applications() const {
    int count = 0;
    for (const std::wstring& line : log_.lines) count += line.starts_with(L" > Applying preset");
    return count;
  }

  std::unique_ptr<MainUnit> unit_;
  int ended_ = 0;
};

// Presets without sections change nothing and so carry a mark.
const Lines kWholeTree = {L"> Free presets <", L"Empty", L"Games", L"  Fast", L"  Dark night *", L"  Road *",
                          L"Tools"};

TEST_F(CatalogueFindTest, WordsTypedShowTheirMatchesNameFirstInExpandedCategories) {
  Start();
  EXPECT_EQ(Shown(), Lines({L"> Free presets <", L"Empty", L"Games", L"  Fast <", L"  Dark night *", L"  Road *",
                            L"Tools"}));
  Type(L"DARK");
  // Fast does not match: the first match is selected.
  EXPECT_EQ(Shown(), Lines({L"> Free presets <", L"  Free one * <", L"Games", L"  Dark night *", L"  Road *",
                            L"Tools", L"  Dark tool *"}));
  EXPECT_EQ(unit_->Description().Text(), L"Dark and free");
  Type(L" t");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Dark night * <", L"Tools", L"  Dark tool *"}));
  EXPECT_EQ(Box().Text(), L"DARK t");
  EXPECT_EQ(GetFocus(), Box().hwnd()) << "the box keeps the focus while the tree changes";
  EXPECT_EQ(unit_->Description().Text(), L"");
  EXPECT_TRUE(unit_->ApplyButton().IsEnabled());
  // The description as shown, its escapes decoded, and the author; no
  // preset holds both.
  Box().SetText(L"road ann");
  EXPECT_EQ(Shown(), Lines({L"No preset matches"}));
  Box().SetText(L"dark\\nroad");
  EXPECT_EQ(Shown(), Lines({L"No preset matches"}));
  Box().SetText(L"ann");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Fast <"}));
}

TEST_F(CatalogueFindTest, EscOrAnEmptyBoxGivesTheWholeTreeBackWithTheSelectionKept) {
  Start();
  Type(L"dark");
  Tree().Select(Node(L"Games", L"Road"));
  EXPECT_EQ(unit_->Description().Text(), L"A dark\r\nroad");
  PressKeyIn(Box().hwnd(), VK_ESCAPE);
  EXPECT_EQ(Box().Text(), L"");
  EXPECT_EQ(Shown(), Lines({L"> Free presets <", L"Empty", L"Games", L"  Fast", L"  Dark night *", L"  Road * <",
                            L"Tools"}));
  EXPECT_EQ(GetFocus(), Tree().hwnd());
  EXPECT_EQ(ended_, 0);
  // Erased key by key: the same.
  Type(L"to");
  Tree().Select(Node(L"Tools", L"Dark tool"));
  Box().SetText(L"");
  EXPECT_EQ(Shown(), Lines({L"> Free presets <", L"Empty", L"Games", L"  Fast", L"  Dark night *", L"  Road *",
                            L"Tools", L"  Saw *", L"  Dark tool * <"}));
  // Esc in the empty box ends the program, as everywhere else.
  Box().Focus();
  PressKeyIn(Box().hwnd(), VK_ESCAPE);
  EXPECT_EQ(ended_, 1);
}

TEST_F(CatalogueFindTest, EnterInTheBoxAppliesTheSelectedMatch) {
  Start();
  Type(L"night");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Dark night * <"}));
  PressKeyIn(Box().hwnd(), VK_RETURN);
  EXPECT_EQ(Applications(), 1);
}

TEST_F(CatalogueFindTest, NothingMatchingShowsOneGreyLineThatNothingActsOn) {
  Start();
  Type(L"zebra");
  EXPECT_EQ(Shown(), Lines({L"No preset matches"}));
  HTREEITEM note = Tree().FirstRoot();
  EXPECT_EQ(Tree().GreyNode(), note);
  EXPECT_FALSE(Tree().IsBold(note));
  Tree().Select(note);
  EXPECT_EQ(Tree().Selected(), nullptr) << "the note is never selected";
  EXPECT_FALSE(unit_->ApplyButton().IsEnabled());
  unit_->ApplyButton().Click();
  PressKeyIn(Box().hwnd(), VK_RETURN);
  unit_->ApplySelectedPreset();
  EXPECT_EQ(Applications(), 0);
  // The context menu over it is that of the empty tree.
  RECT r = Tree().NodeRect(note);
  Tree().onMouseUp(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  unit_->PrepareContextMenu();
  EXPECT_EQ(unit_->CurrentKind(), NodeKind::kNone);
  test::SaveScreenshot(L"find-nothing");

  Box().SetText(L"");
  EXPECT_EQ(Shown(), Lines({L"> Free presets <", L"Empty", L"Games", L"  Fast <", L"  Dark night *", L"  Road *",
                            L"Tools"}))
      << "the selection before the search comes back";
  EXPECT_EQ(Tree().GreyNode(), nullptr);
  EXPECT_TRUE(unit_->ApplyButton().IsEnabled());
}

TEST_F(CatalogueFindTest, CtrlFOrTypingInTheTreePutsTheCaretInTheBox) {
  Start();
  Tree().Focus();
  PostMessageW(Tree().hwnd(), WM_CHAR, L's', 1);
  ui::Window::PumpPendingMessages();
  EXPECT_EQ(GetFocus(), Box().hwnd());
  EXPECT_EQ(Box().Text(), L"s");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Fast <", L"Tools", L"  Saw *"}));
  // Down goes to the tree, and typing there adds to the words.
  PressKeyIn(Box().hwnd(), VK_DOWN);
  EXPECT_EQ(GetFocus(), Tree().hwnd());
  PostMessageW(Tree().hwnd(), WM_CHAR, L'a', 1);
  ui::Window::PumpPendingMessages();
  EXPECT_EQ(Box().Text(), L"sa");

  unit_->LeftPages().Select(lpOptions);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PressKeyIn(unit_->LeftPages().Page(lpOptions).hwnd(), 'F');
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(unit_->LeftPages().Selected(), lpPresets);
  EXPECT_EQ(GetFocus(), Box().hwnd());
  DWORD start = 0, end = 0;
  SendMessageW(Box().hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u) << "the words are selected, so typing replaces them";
  EXPECT_EQ(Box().Text(), L"sa") << "Ctrl+F types nothing";
  EXPECT_EQ(ended_, 0);
}

TEST_F(CatalogueFindTest, MarksFollowTheirPresetsInAndOutOfASearch) {
  Start();
  Type(L"fast");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Fast <"}));
  PressKeyIn(Box().hwnd(), VK_RETURN);
  unit_->WaitForAppliedMarks();
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Fast * <"}));
  // Changed while hidden: the check marks every preset, shown or not.
  Box().SetText(L"tool");
  dir_.WriteText(L"target.ini", L"[General]\r\nKey=2\r\n\r\n");
  unit_->RefreshAppliedMarks();
  unit_->WaitForAppliedMarks();
  Box().SetText(L"");
  EXPECT_EQ(Shown(), Lines({L"> Free presets <", L"Empty", L"Games", L"  Fast", L"  Dark night *", L"  Road *",
                            L"Tools", L"  Saw *", L"  Dark tool * <"}));
}

TEST_F(CatalogueFindTest, ARereadKeepsTheSearch) {
  Start();
  Type(L"dark t");
  dir_.WriteText(L"Presets\\Tools\\Tin.zv", L"[Configuration]\r\nName=Dark tin\r\n");
  unit_->RereadAll();
  unit_->WaitForAppliedMarks();
  EXPECT_EQ(Box().Text(), L"dark t");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Dark night * <", L"Tools", L"  Dark tin *", L"  Dark tool *"}));
}

// Matches past the first screens are expanded from a timer: the key is
// answered first. Groups whose matches stay keep their nodes; a search that
// changes before the timer has done drops what it no longer shows.
TEST_F(CatalogueFindTest, ManyMatchesOpenScreenByScreenAndUnchangedGroupsKeepTheirNodes) {
  WriteBulkCategories();
  Start();
  const HTREEITEM first = Node(L"Bulk 10", L"Bulk preset 10.0");
  ASSERT_NE(first, nullptr);
  // 300 matches in the order of the whole tree.
  Box().SetText(L"bulk");
  EXPECT_TRUE(Tree().ExpansionPending());
  EXPECT_EQ(Node(L"Bulk 10", L"Bulk preset 10.0"), first);
  EXPECT_EQ(Tree().Selected(), first);
  const HTREEITEM top = TreeView_GetFirstVisible(Tree().hwnd());
  EXPECT_EQ(top, Tree().FirstRoot()) << "the matches show from their first row";
  WaitForTheGroupsToOpen();
  EXPECT_EQ(Shown().size(), 330u) << "every group ends expanded";
  EXPECT_EQ(TreeView_GetFirstVisible(Tree().hwnd()), top) << "the rows shown stay where they were";

  Box().SetText(L"bulk 39");
  Lines group39 = {L"Bulk 39"};
  for (int p = 0; p < 10; ++p)
    group39.push_back(L"  Bulk preset 39." + std::to_wstring(p) + L" *" + (p == 0 ? L" <" : L""));
  EXPECT_EQ(Shown(), group39);
  // Changed again before the timer has done: what it no longer shows goes.
  Box().SetText(L"bulk");
  EXPECT_TRUE(Tree().ExpansionPending());
  Box().SetText(L"bulk 39");
  EXPECT_FALSE(Tree().ExpansionPending());
  EXPECT_EQ(Shown(), group39);
  // The whole tree again: the groups closed as they were but the one of
  // the selection, which is kept.
  Box().SetText(L"");
  EXPECT_FALSE(Tree().ExpansionPending());
  EXPECT_EQ(Shown().size(), 47u);
  EXPECT_EQ(Tree().NodeText(Tree().Selected()), L"Bulk preset 39.0");
}

// A selection far down that still matches stays in view, and in its row,
// while the groups above it open.
TEST_F(CatalogueFindTest, AKeptSelectionStaysInViewWhileTheMatchesOpen) {
  WriteBulkCategories();
  Start();
  const HTREEITEM deep = Node(L"Bulk 39", L"Bulk preset 39.5");
  Tree().Select(deep);
  Box().SetText(L"bulk");
  EXPECT_EQ(Tree().Selected(), deep);
  EXPECT_TRUE(Tree().RowInView(deep));
  const LONG row = Tree().NodeRect(deep).top;
  WaitForTheGroupsToOpen();
  EXPECT_EQ(Tree().NodeRect(deep).top, row) << "the selection's row stays where it was";
}

// The names searched are those the language shown gives.
TEST_F(CatalogueFindTest, TheNamesOfTheLanguageShownAreSearched) {
  dir_.WriteText(L"Config.ini", L"[Configuration]\r\nPresetsDirectory=Presets\r\nShowFreePresets=0\r\n"
                                L"ShowProgress=0\r\nLanguage=Russian\r\n");
  dir_.WriteText(L"Languages\\Russian.lng", L"\uFEFFLCID=1049\r\n[UI-Find]\r\n1=Ничего не найдено\r\n");
  Start();
  Type(L"ТЁМНАЯ");
  EXPECT_EQ(Shown(), Lines({L"Games", L"  Тёмная ночь * <"}));
  Box().SetText(L"dark night");
  EXPECT_EQ(Shown(), Lines({L"Ничего не найдено"}));
}

// A search with a few matches, for the eye.
TEST_F(CatalogueFindTest, Screenshot) {
  Start();
  Type(L"dark");
  test::SaveScreenshot(L"find");
}

}  // namespace
}  // namespace zv
