// The History page as the user meets it: presets applied from the real
// window under Wine, the page chosen by a click on its tab, entries
// selected, shown and undone by the keys and the button.

#include "ui/HistoryPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "journal/Journal.h"
#include "platform/FileSystem.h"
#include "runner/JournalCommands.h"
#include "support/AppFixture.h"
#include "ui/MainUnit.h"
#include "ui/MainWindowStart.h"
#include "ui/Screenshot.h"

namespace zv {
namespace {

// Applies presets in the real main window and checks how the History page lists, shows and undoes
// them. The fixture writes two presets that each change one ini file, and installs a Journal
// before Start builds the window. Each application adds an entry there, from which the page fills
// its rows, newest first, and the text of the changes. The page's question is replaced by a
// recorder that answers with agree_, so a test sets agree_ before it triggers an undo. Results are
// read from the page, the files on disk and the program's log.
constexpr char kTargetBytes[] = "; mine \r\n[General]\r\nKey=0\r\nspaced = as typed \r\n";

class HistoryPageTest : public test::AppFixture {
 protected:
  // `extraConfig` lands at the end of the [Configuration] section, so it must consist of whole
  // lines of that section, each with its line end.
  explicit HistoryPageTest(const std::wstring& extraConfig = L"") {
    dir_.WriteText(L"Config.ini",
                   L"[Configuration]\r\nPresetsDirectory=Presets\r\nShowFreePresets=0\r\n"
                   L"ShowProgress=0\r\nTopMost=0\r\nLastCategory=Games\r\n" +
                       extraConfig);
    dir_.WriteText(L"Presets\\Games\\Config.ini", L"[Configuration]\r\nName=Games\r\n");
    // Applying this sets Key=1 in section General of target.ini, which holds Key=0 at first.
    dir_.WriteText(L"Presets\\Games\\Fast.zv",
                   L"[Configuration]\r\nName=Fast\r\n[im|" + dir_.Path(L"target.ini") + L"|General]\r\nKey=1\r\n");
    // other.ini does not exist yet; applying this preset creates it.
    dir_.WriteText(L"Presets\\Games\\Slow.zv",
                   L"[Configuration]\r\nName=Slow\r\n[im|" + dir_.Path(L"other.ini") + L"|S]\r\nK=1\r\n");
    dir_.WriteBytes(L"target.ini", kTargetBytes);
    journal_ = std::make_unique<Journal>(app_.Host.files(), app_.Services.registry, app_.Services.processes,
                                         app_.Services.shell);
    InstallJournal(app_, *journal_);
  }

  ~HistoryPageTest() override {
    unit_.reset();  // before the journal it reads through goes
    ui::Window::PumpPendingMessages();
  }

  void Start() {
    // endProcess only counts, so a key that would end the program shows up in ended_ and the test
    // goes on.
    unit_ = test::StartMainWindow(app_, {}, [this](MainUnit& unit) { unit.endProcess = [this] { ++ended_; }; });
    // Stands in for the question box, which would otherwise wait for a user. agree_ starts as
    // false, the answer No.
    Page().confirm = [this](HWND, const std::wstring& text) {
      questions_.push_back(text);
      return agree_;
    };
  }

  HistoryPage& Page() { return unit_->History(); }
  ui::ListView& List() { return Page().List(); }

  // Looks only under the first root, which is enough because Games is the one category and free
  // presets are switched off. Gives null when no preset has that name.
  HTREEITEM PresetNode(const std::wstring& name) {
    ui::TreeView& tree = unit_->Tree();
    for (HTREEITEM node = tree.FirstChild(tree.FirstRoot()); node; node = tree.NextSibling(node))
      if (tree.NodeText(node) == name) return node;
    return nullptr;
  }

  void ApplyPreset(const std::wstring& name) {
    unit_->Tree().Select(PresetNode(name));
    unit_->ApplyButton().Click();
  }

  // Waits first, since the marks are not settled right after an application or an undo.
  bool Marked(const std::wstring& name) {
    unit_->WaitForAppliedMarks();
    return unit_->Tree().IsMarked(PresetNode(name));
  }

  // A click on the page's tab, as the user chooses it.
  void ChooseTab(int page) {
    HWND tabs = unit_->LeftPages().hwnd();
    RECT r{};
    TabCtrl_GetItemRect(tabs, page, &r);
    // The item's rectangle is in the tab control's client coordinates, just what the mouse
    // messages expect, so its middle needs no conversion.
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs, WM_LBUTTONUP, 0, at);
    ui::Window::PumpPendingMessages();
  }

  void PressKey(UINT vk) {
    // Posted and then pumped, so the key passes through the message loop, where the window can act
    // on it before the list does.
    PostMessageW(List().hwnd(), WM_KEYDOWN, vk, 1);
    PostMessageW(List().hwnd(), WM_KEYUP, vk, 0xC0000001);
    ui::Window::PumpPendingMessages();
  }

  std::wstring Shown() { return Page().ChangesText().PlainText(); }

  int Applications() const {
    int count = 0;
    // Adds 1 for each log line with this beginning; an undo writes no such line, so only
    // applications count.
    for (const std::wstring& line : log_.lines) count += line.starts_with(L" > Applying preset");
    return count;
  }

  std::unique_ptr<Journal> journal_;
  std::unique_ptr<MainUnit> unit_;
  std::vector<std::wstring> questions_;
  bool agree_ = false;
  int ended_ = 0;
};

TEST_F(HistoryPageTest, AppliedPresetsAreListedShownAndUndone) {
  Start();
  ApplyPreset(L"Fast");
  ApplyPreset(L"Slow");
  EXPECT_TRUE(Marked(L"Fast"));
  ChooseTab(lpHistory);
  ASSERT_EQ(unit_->LeftPages().Selected(), lpHistory);
  EXPECT_EQ(unit_->LeftPages().PageCaption(lpHistory), L"History");
  EXPECT_EQ(GetFocus(), List().hwnd());
  EXPECT_FALSE(Page().Notice().IsVisible());
  EXPECT_TRUE(List().IsVisible());
  ASSERT_EQ(List().RowCount(), 2);
  EXPECT_EQ(List().RowText(0), L"Games\\Slow.zv");
  EXPECT_EQ(List().RowText(1), L"Games\\Fast.zv");
  // Rows() runs parallel to the list: index 1 is the entry of Fast here too.
  EXPECT_EQ(Page().Rows()[1].files, 1);
  EXPECT_EQ(List().Selected(), 0) << "the newest entry is selected";
  EXPECT_NE(Shown().find(L"+K=1"), std::wstring::npos) << Shown();

  List().Select(1);
  const std::wstring fast = Shown();
  EXPECT_NE(fast.find(L"+++ " + dir_.Path(L"target.ini")), std::wstring::npos) << fast;
  EXPECT_NE(fast.find(L"\r-Key=0\r"), std::wstring::npos) << fast;
  EXPECT_NE(fast.find(L"\r+Key=1\r"), std::wstring::npos) << fast;
  test::SaveScreenshot(L"history");

  // Fast is entry 1 and the later Slow is still in effect, so the undo asks; agree_ is false and
  // nothing may change.
  PressKey(VK_DELETE);
  ASSERT_EQ(questions_.size(), 1u) << "an older entry asks first";
  EXPECT_NE(questions_[0].find(L"Entry 1 is not the newest one in effect"), std::wstring::npos) << questions_[0];
  EXPECT_NE(questions_[0].find(L"Games\\Slow.zv"), std::wstring::npos) << questions_[0];
  EXPECT_NE(dir_.ReadBytes(L"target.ini").find("Key=1"), std::string::npos) << "No leaves it as it is";

  agree_ = true;
  Page().UndoButton().Click();
  ASSERT_EQ(questions_.size(), 2u);
  // Compares every byte: the comment, the trailing blanks and the spacing around "=" must come
  // back, not just the value of Key.
  EXPECT_EQ(dir_.ReadBytes(L"target.ini"), kTargetBytes);
  EXPECT_FALSE(Marked(L"Fast"));
  // The undo is an entry of its own on top: row 0 is the undo, row 1 Slow, row 2 Fast. The
  // selection therefore moves from index 1 to 2 to stay on the same entry.
  ASSERT_EQ(List().RowCount(), 3);
  EXPECT_EQ(List().RowText(0), L"undo of entry 1 (Games\\Fast.zv)");
  EXPECT_EQ(List().Selected(), 2) << "the undone entry stays selected";
  EXPECT_EQ(Page().Rows()[2].state, HistoryState::kUndone);
  EXPECT_FALSE(Page().UndoButton().IsEnabled());
  EXPECT_NE(Shown().find(L"\r+Key=1\r"), std::wstring::npos) << "what it changed, still\n" << Shown();

  // Row 1 is Slow now. The undo entry above it does not count as an application in effect, so no
  // question comes.
  List().Select(1);
  PressKey(VK_DELETE);
  EXPECT_EQ(questions_.size(), 2u) << "the newest application in effect is undone at once";
  // The file did not exist before Slow was applied, so undoing it removes the file and does not
  // leave an empty one.
  EXPECT_FALSE(SystemFileSystem().FileExists(dir_.Path(L"other.ini")));
  EXPECT_EQ(Page().Rows()[2].state, HistoryState::kUndone);
  EXPECT_EQ(Applications(), 2);
  EXPECT_EQ(ended_, 0);
}

// Enter shows the selected entry's changes in the changes view and applies
// nothing.
TEST_F(HistoryPageTest, EnterShowsTheChangesOfTheSelectedEntry) {
  Start();
  ApplyPreset(L"Fast");
  ChooseTab(lpHistory);
  PressKey(VK_RETURN);
  ChangesView* view = Page().Changes();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(view->Window().Text(), L"Games\\Fast.zv");
  EXPECT_NE(view->TextView().PlainText().find(L"\r+Key=1\r"), std::wstring::npos) << view->TextView().PlainText();
  // The one application is the click in ApplyPreset; Enter added none.
  EXPECT_EQ(Applications(), 1);
}

// Every row's lines fit the list at the default size and at 144 DPI.
TEST_F(HistoryPageTest, RowsFitAtTheDefaultSizeAndAt144Dpi) {
  Start();
  ApplyPreset(L"Fast");
  ChooseTab(lpHistory);
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    RECT suggested{};
    GetWindowRect(unit_->Window().hwnd(), &suggested);
    // Scales from the list's present DPI to the new one: if the window stands at 96, the first
    // round keeps its size and the second makes it 1.5 times as large, 800 pixels becoming 1200.
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, dpi, List().Dpi());
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, dpi, List().Dpi());
    SendMessageW(unit_->Window().hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ui::Window::PumpPendingMessages();
    // Fills the rows again at the new DPI before they are measured.
    Page().Refill();
    const RECT row = List().RowRect(0);
    EXPECT_GE(row.bottom - row.top, Page().RowTextHeight());
    EXPECT_LE(Page().RowTextWidth(0), row.right - row.left);
    test::SaveScreenshot(L"history-" + std::to_wstring(dpi) + L"dpi");
  }
}

TEST_F(HistoryPageTest, AnEmptyJournalSaysSoAndWhereTheSettingIs) {
  Start();
  ChooseTab(lpHistory);
  EXPECT_EQ(List().RowCount(), 0);
  // The notice takes the place of both the list and the changes text, which are hidden below.
  EXPECT_TRUE(Page().Notice().IsVisible());
  EXPECT_EQ(Page().Notice().Text(), app_.Language.Text(ltHistoryEmpty));
  EXPECT_NE(Page().Notice().Text().find(L"JournalKeep"), std::wstring::npos);
  EXPECT_FALSE(Page().UndoButton().IsEnabled());
  EXPECT_FALSE(List().IsVisible());
  EXPECT_FALSE(Page().ChangesText().IsVisible());
  test::SaveScreenshot(L"history-empty");
}

// The setting has to be in Config.ini before Start reads it, so it goes through the base
// constructor and not into the test body.
class HistoryOffTest : public HistoryPageTest {
 protected:
  HistoryOffTest() : HistoryPageTest(L"JournalKeep=0\r\n") {}
};

TEST_F(HistoryOffTest, AJournalSwitchedOffSaysSo) {
  Start();
  // An application that would give a row with the journal on; here the list must stay empty.
  ApplyPreset(L"Fast");
  ChooseTab(lpHistory);
  EXPECT_EQ(List().RowCount(), 0);
  EXPECT_TRUE(Page().Notice().IsVisible());
  EXPECT_EQ(
      Page().Notice().Text(),
      L"The journal is off: \"Entries kept in the journal\" on the Options page (JournalKeep in Config.ini) is 0.");
}

}  // namespace
}  // namespace zv
