// The main window as the user meets it: the real window under Wine,
// driven by messages (Windows only).

#include "ui/MainUnit.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/JournalCommands.h"
#include "journal/Journal.h"
#include "platform/FileSystem.h"
#include "platform/ShellService.h"
#include "windowrules/ActionsViewerText.h"
#include "support/AppFixture.h"
#include "ui/MainWindowStart.h"
#include "ui/Screenshot.h"
#include "ui/TreeNodes.h"

namespace zv {
namespace {

// Takes the place of the real shell service, so a test can send the open-file and open-folder
// commands without starting an editor or Explorer. The calls pile up in the order made, and a test
// that compares them clears the list first.
class RecordingShell : public ShellService {
 public:
  struct Call {
    std::wstring verb, file, parameters;
    // Lets EXPECT_EQ compare whole vectors of calls, order included; the verb, file and parameters
    // must all match.
    bool operator==(const Call&) const = default;
  };
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override {
    calls.push_back({verb, file, parameters});
  }
  std::vector<Call> calls;
};

// GoogleTest finds this through the argument's namespace and uses it when a comparison of calls
// fails; without it the struct would be printed as raw bytes.
void PrintTo(const RecordingShell::Call& c, std::ostream* os) {
  *os << "(" << testing::PrintToString(c.verb) << ", " << testing::PrintToString(c.file) << ", "
      << testing::PrintToString(c.parameters) << ")";
}

// Runs `inside` from a timer once the next modal loop (a menu, a message
// box) waits for the user, so the test can look at it and close it.
class WhileModal {
 public:
  // Must be constructed before the call that blocks, because that call does not return until the
  // modal loop ends. The timer has no window, so whichever message loop runs on this thread, a
  // menu's own loop included, dispatches it after about 150 ms. The object itself holds nothing:
  // destroying it does not cancel the timer.
  explicit WhileModal(std::function<void()> inside) {
    pending() = std::move(inside);
    SetTimer(nullptr, 0, 150, Tick);
  }

 private:
  // A timer procedure receives no pointer of the caller's, so the callback waits in a static.
  // There is one slot, so arming a second WhileModal before the first has fired replaces the first
  // callback.
  static std::function<void()>& pending() {
    static std::function<void()> f;
    return f;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // SetTimer repeats until killed; killing it first keeps a second tick from arriving if the
    // callback runs a message loop.
    KillTimer(nullptr, id);
    // The slot is emptied before the call, so the callback may arm another WhileModal without
    // having it wiped afterwards.
    auto f = std::move(pending());
    pending() = nullptr;
    if (f) f();
  }
};

// Returns the first dialog among this thread's windows, or null if there is none. "#32770" is the
// system's window class for dialogs, message boxes included. Returning FALSE from the callback
// stops the enumeration at the first hit.
HWND FindMessageBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM out) {
        wchar_t name[16] = {};
        GetClassNameW(hwnd, name, 16);
        if (std::wstring(name) != L"#32770") return TRUE;
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<UINT> MenuIds(HMENU menu) {
  std::vector<UINT> ids;
  // GetMenuItemID gives 0 for a separator, which is why kSeparator is 0 and can stand in the
  // expected lists like a command.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

constexpr UINT kSeparator = 0;
constexpr UINT kApplyId = 101, kPrePostId = 104, kOpenFileId = 105, kOpenFolderId = 106, kShowChangesId = 107,
               kUndoId = 108, kRecordId = 109;

// Sets up a small catalogue on disk and the main window over it. The constructor only writes
// files; nothing is read until Start, so a test may overwrite any of them before that call. A
// preset applied by a test acts on target.ini in the same directory, which does not exist at
// first.
class MainUnitTest : public test::AppFixture {
 protected:
  MainUnitTest() {
    app_.Services.shell = &shell_;
    // Config.ini names the last category and that category's own Config.ini names its last preset;
    // together they decide what is selected at start.
    dir_.WriteText(L"Config.ini",
                   L"[Configuration]\r\nPresetsDirectory=Presets\r\nFreePresetsDirectory=Free\r\n"
                   L"ShowFreePresets=1\r\nShowProgress=0\r\nTopMost=0\r\nLastCategory=Games\r\n"
                   L"[PreActions]\r\nmainPre\r\n");
    // The file holds a backslash and an n, not a line break; the window turns such escapes into
    // the real character when it shows the description.
    dir_.WriteText(L"Presets\\Games\\Config.ini",
                   L"[Configuration]\r\nName=Games\r\nDescription=Fast\\nfun\r\nLastPreset=Fast.zv\r\n"
                   L"[PostActions]\r\ncatPost\r\n");
    // Applying Fast writes Key=1 into [General] of target.ini, the effect the tests look for. The
    // path is absolute, so the result does not depend on the current directory.
    dir_.WriteText(L"Presets\\Games\\Fast.zv",
                   L"[Configuration]\r\nName=Fast\r\nAuthor=Ann\r\nDescription=Quick\\tdraw\r\n"
                   L"[PreActions]\r\npresetPre\r\n[im|" + dir_.Path(L"target.ini") + L"|General]\r\nKey=1\r\n");
    // No author and no actions. The description holds two backslashes in the file and is shown
    // with one.
    dir_.WriteText(L"Presets\\Games\\Slow.zv", L"[Configuration]\r\nName=Slow\r\nDescription=a\\\\b\r\n");
    dir_.WriteText(L"Presets\\Tools\\t.zv", L"[Configuration]\r\nName=Tool\r\n");
    dir_.WriteText(L"Free\\f.zv", L"[Configuration]\r\nName=Free one\r\n");
  }

  // The window goes while shell_, ended_ and the application are still alive, as its callbacks and
  // services point at them. Messages still queued are then drained, so that none reaches the next
  // test.
  ~MainUnitTest() override {
    unit_.reset();
    ui::Window::PumpPendingMessages();
  }

  // endProcess is replaced by a counter, because ending the real process would take the test run
  // with it. For a second Start in one test, reset unit_ first: otherwise the old window still
  // exists while the new one is built.
  void Start(const std::vector<std::wstring>& args = {}) {
    unit_ = test::StartMainWindow(app_, args, [this](MainUnit& unit) { unit.endProcess = [this] { ++ended_; }; });
  }

  ui::TreeView& Tree() { return unit_->Tree(); }

  // The node reached by following `texts` from the root.
  HTREEITEM Node(std::initializer_list<std::wstring> texts) { return test::FindNode(Tree(), texts); }

  void PressKey(UINT vk) { PressKeyIn(Tree().hwnd(), vk); }
  // The keys are posted and then pumped, not sent, because accelerators are translated in the
  // message loop and a sent message would bypass it. The lParam of the release has bits 30 and 31
  // set, as for a real key going up, and a repeat count of 1.
  void PressKeyIn(HWND control, UINT vk) {
    PostMessageW(control, WM_KEYDOWN, vk, 1);
    PostMessageW(control, WM_KEYUP, vk, 0xC0000001);
    ui::Window::PumpPendingMessages();
  }

  // Counts over the whole log since the fixture was made, so a test with several steps must
  // compare the values before and after a step.
  int Applications() const {
    int count = 0;
    for (const std::wstring& line : log_.lines) count += line.starts_with(L" > Applying preset");
    return count;
  }

  // A right button released at this point (client coordinates).
  void ReleaseMouseAt(POINT client) {
    // Sent, not posted: if a menu opens, this returns only once the menu has closed, so a
    // WhileModal must be armed beforehand.
    SendMessageW(Tree().hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  }
  POINT CentreOf(HTREEITEM node) {
    RECT r = Tree().NodeRect(node);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  RecordingShell shell_;
  std::unique_ptr<MainUnit> unit_;
  // How often the window asked for the process to end.
  int ended_ = 0;
};

TEST_F(MainUnitTest, OpensWithTheLastCategoryExpandedAndItsLastPresetShown) {
  Start();
  EXPECT_EQ(Tree().NodeText(Tree().FirstRoot()), L"> Free presets <");
  HTREEITEM fast = Node({L"Games", L"Fast"});
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(Tree().Selected(), fast);
  EXPECT_TRUE(Tree().IsExpanded(Node({L"Games"})));
  EXPECT_FALSE(Tree().IsExpanded(Node({L"Tools"})));
  EXPECT_TRUE(unit_->ApplyButton().IsEnabled());
  EXPECT_TRUE(unit_->AuthorBar().IsVisible());
  // Sizes are compared after scaling, so the test holds at any display DPI.
  EXPECT_EQ(unit_->AuthorBar().DockSize(), ui::ScaleForDpi(24));
  EXPECT_EQ(unit_->AuthorName().Text(), L"Ann");
  EXPECT_EQ(unit_->Description().Text(), L"Quick\tdraw");
  EXPECT_EQ(unit_->Window().Text().substr(0, 6), L"Zarvo ");
  EXPECT_EQ(unit_->LeftPages().PageCaption(lpPresets), L"Presets");
  EXPECT_EQ(unit_->RightPages().PageCaption(rpInformation), L"Information");
  EXPECT_EQ(unit_->RereadButton().Text(), L"Reread");
}

TEST_F(MainUnitTest, WithoutALastCategoryTheFirstRootOpensAndNothingIsSelected) {
  // Replaces the fixture's file before Start. Games still names Fast.zv as its last preset, yet
  // without a last category that does not select it.
  dir_.WriteText(L"Config.ini", L"[Configuration]\r\nPresetsDirectory=Presets\r\nShowFreePresets=0\r\n");
  Start();
  EXPECT_EQ(Tree().NodeText(Tree().FirstRoot()), L"Games");
  EXPECT_TRUE(Tree().IsExpanded(Tree().FirstRoot()));
  EXPECT_EQ(Tree().Selected(), nullptr);
  EXPECT_FALSE(unit_->ApplyButton().IsEnabled());
}

TEST_F(MainUnitTest, SelectingCategoriesAndPresetsFillsTheInformationPane) {
  Start();
  struct Case {
    std::initializer_list<std::wstring> node;
    bool apply;
    bool authorBar;
    // In unscaled units, and checked only where the bar is visible: 24 with an author, 6 for the
    // strip of a preset without one.
    int authorHeight;
    std::wstring description;
  };
  const Case cases[] = {
      {{L"Games"}, false, false, 0, L"Fast\r\nfun"},
      {{L"Games", L"Slow"}, true, true, 6, L"a\\b"},
      {{L"Games", L"Fast"}, true, true, 24, L"Quick\tdraw"},
      {{L"> Free presets <"}, false, false, 0, L""},
      {{L"Tools"}, false, false, 0, L""},
  };
  for (const Case& c : cases) {
    HTREEITEM node = Node(c.node);
    ASSERT_NE(node, nullptr);
    Tree().Select(node);
    SCOPED_TRACE(testing::PrintToString(Tree().NodeText(node)));
    EXPECT_EQ(unit_->ApplyButton().IsEnabled(), c.apply);
    EXPECT_EQ(unit_->AuthorBar().IsVisible(), c.authorBar);
    if (c.authorBar) {
      EXPECT_EQ(unit_->AuthorBar().DockSize(), ui::ScaleForDpi(c.authorHeight));
    }
    EXPECT_EQ(unit_->Description().Text(), c.description);
    EXPECT_EQ(unit_->RightPages().Selected(), rpInformation);
    // The cases without Apply are the categories; selecting one also expands it.
    if (!c.apply) {
      EXPECT_TRUE(Tree().IsExpanded(node));
    }
  }
}

TEST_F(MainUnitTest, ApplyChangesTheTargetAndRemembersTheSelection) {
  Start();
  unit_->ApplyButton().Click();
  ui::Window::PumpPendingMessages();
  EXPECT_EQ(Applications(), 1);
  EXPECT_NE(dir_.ReadBytes(L"target.ini").find("Key=1"), std::string::npos);
  EXPECT_NE(dir_.ReadBytes(L"Presets\\Games\\Config.ini").find("LastPreset=Fast.zv"), std::string::npos);
  EXPECT_EQ(app_.MainSettings->Configuration.LastCategory, L"Games");
  EXPECT_TRUE(IsWindowEnabled(unit_->Window().hwnd()));
  // AutoClose is not set here, so the application survives the preset.
  EXPECT_EQ(ended_, 0);
  // ShowProgress=0: the progress window closes (hides) after the preset.
  ASSERT_NE(unit_->Progress(), nullptr);
  EXPECT_FALSE(unit_->Progress()->IsVisible());
  // A hidden window keeps its title, so the final state can still be read after it has closed.
  wchar_t title[64] = {};
  GetWindowTextW(unit_->Progress()->Handle(), title, 64);
  EXPECT_EQ(std::wstring(title), L"Completed 100%");
  EXPECT_NE(unit_->Progress()->LogText().find(L" > Preset \"Fast.zv\" is applied.\r\n"), std::wstring::npos);
}

TEST_F(MainUnitTest, AutoCloseEndsRightAfterTheFirstPreset) {
  dir_.WriteText(L"Config.ini", L"[Configuration]\r\nPresetsDirectory=Presets\r\nAutoClose=1\r\nLastCategory=Games\r\n");
  Start();
  // No pumping afterwards: both the application and the request to end happen within the click.
  unit_->ApplyButton().Click();
  EXPECT_EQ(Applications(), 1);
  EXPECT_EQ(ended_, 1);
}

// Enter applies on its press (the accelerator) and not again on its
// release; on a category it does nothing. F4 does nothing.
TEST_F(MainUnitTest, KeysOfTheWindow) {
  Start();
  struct Case {
    std::initializer_list<std::wstring> node;
    UINT key;
    int applications;
  };
  const Case cases[] = {
      {{L"Games", L"Fast"}, VK_RETURN, 1},
      {{L"Games"}, VK_RETURN, 0},
      {{L"Games", L"Slow"}, VK_F4, 0},
  };
  for (const Case& c : cases) {
    Tree().Select(Node(c.node));
    // Applications() is cumulative, so the case is judged by the difference; Fast gives 0 before
    // and 1 after, and the next case starts from 1.
    const int before = Applications();
    PressKey(c.key);
    EXPECT_EQ(Applications() - before, c.applications) << c.key;
  }
  EXPECT_EQ(ended_, 0);
}

TEST_F(MainUnitTest, EscEndsAtOnceAndLeavesTheConfigurationAsItWas) {
  Start();
  const std::string before = dir_.ReadBytes(L"Config.ini");
  // Applying Tool makes Tools the last category, which closing the window would write to the file.
  // Esc has to leave even that out, so the bytes must be identical.
  Tree().Select(Node({L"Tools", L"Tool"}));
  unit_->ApplyButton().Click();
  PressKey(VK_ESCAPE);
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(dir_.ReadBytes(L"Config.ini"), before);
}

TEST_F(MainUnitTest, F5RereadsTheCatalogue) {
  Start();
  dir_.WriteText(L"Presets\\Games\\New.zv", L"[Configuration]\r\nName=New\r\n");
  PressKey(VK_F5);
  EXPECT_NE(Node({L"Games", L"New"}), nullptr);
  // The node is looked up again after the key, since a handle taken before the reread may no
  // longer belong to a node.
  EXPECT_EQ(Tree().Selected(), Node({L"Games", L"Fast"}));
}

// A log named on the command line gets each line once, also after Rereads.
TEST_F(MainUnitTest, RereadKeepsOneLogOfTheCommandLine) {
  Start({L"/log=" + dir_.Path(L"run.log")});
  PressKey(VK_F5);
  PressKey(VK_F5);
  unit_->ApplyButton().Click();
  const std::string logged = dir_.ReadBytes(L"run.log");
  // Equal first and last positions mean one occurrence, but also none, as both would then be npos;
  // the next check rules that out.
  EXPECT_EQ(logged.find(" > Applying preset"), logged.rfind(" > Applying preset"));
  EXPECT_NE(logged.find(" > Applying preset"), std::string::npos);
}

TEST_F(MainUnitTest, CloseWritesTheOptionsOfThePageAndLastCategory) {
  Start();
  Tree().Select(Node({L"Tools", L"Tool"}));
  unit_->ApplyButton().Click();
  unit_->Window().Close();
  ui::Window::PumpPendingMessages();
  // Existing keys keep their order and LastCategory becomes Tools, because Tool was applied.
  // AutoClose was absent from the file and is added at the end of its section with its value 0.
  // The action line is carried over untouched, and a blank line follows each section.
  EXPECT_EQ(dir_.ReadBytes(L"Config.ini"),
            "[Configuration]\r\nPresetsDirectory=Presets\r\nFreePresetsDirectory=Free\r\n"
            "ShowFreePresets=1\r\nShowProgress=0\r\nTopMost=0\r\nLastCategory=Tools\r\nAutoClose=0\r\n\r\n"
            "[PreActions]\r\nmainPre\r\n\r\n");
}

// The menu offers what the node under the last mouse release allows, and
// its file and folder entries open that node's.
TEST_F(MainUnitTest, ContextMenuByTheNodeUnderTheLastMouseRelease) {
  Start();
  const std::wstring games = dir_.Path(L"Presets\\Games\\");
  const std::wstring presets = dir_.Path(L"Presets\\");
  const std::wstring editor = app_.MainSettings->Configuration.ExternalEditor;
  struct Case {
    std::vector<std::wstring> node;  // empty: the empty area below the nodes
    std::vector<UINT> ids;
    std::vector<RecordingShell::Call> opened;
  };
  // Besides the menu entries, each case lists the shell calls in menu order: the file goes to the
  // editor with an empty verb, the folder is opened with "explore". The free category has no file
  // entry, so it expects one call.
  const std::vector<Case> cases = {
      {{L"Games", L"Fast"},
       {kApplyId, kShowChangesId, kSeparator, kPrePostId, kSeparator, kOpenFileId, kOpenFolderId},
       {{L"", editor, games + L"Fast.zv"}, {L"explore", games, L""}}},
      {{L"Games"},
       {kPrePostId, kSeparator, kOpenFileId, kOpenFolderId, kSeparator, kRecordId},
       {{L"", editor, games + L"Config.ini"}, {L"explore", games, L""}}},
      {{L"> Free presets <"},
       {kPrePostId, kSeparator, kOpenFolderId, kSeparator, kRecordId},
       {{L"explore", presets, L""}}},
      {{},
       {kPrePostId, kSeparator, kOpenFileId, kOpenFolderId},
       {{L"", editor, dir_.Path(L"Config.ini")}, {L"explore", dir_.path(), L""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.empty() ? std::wstring(L"(empty)") : c.node.back());
    // The empty area is hit 3 pixels above the lower edge, which works as long as the nodes do not
    // fill the tree.
    POINT at{5, 0};
    if (c.node.empty()) {
      RECT client{};
      GetClientRect(Tree().hwnd(), &client);
      at.y = client.bottom - 3;
    } else {
      // Node takes an initializer list, which cannot be built from a vector at run time, so the
      // two depths in use are written out.
      HTREEITEM node = c.node.size() == 1 ? Node({c.node[0]}) : Node({c.node[0], c.node[1]});
      at = CentreOf(node);
    }
    // A right click released there opens the menu; opened again from the
    // keyboard with the selection elsewhere, it still acts on that node.
    std::vector<UINT> ids, idsFromKeyboard;
    // EndMenu is what lets ReleaseMouseAt return; without it the menu would wait for a user.
    WhileModal read([&] {
      ids = MenuIds(unit_->ContextMenu());
      EndMenu();
    });
    ReleaseMouseAt(at);
    // Moves the selection away from the clicked node, so a menu built from the selection would
    // show different entries and fail the comparison below.
    Tree().Select(Node({L"Tools"}));
    WhileModal readAgain([&] {
      idsFromKeyboard = MenuIds(unit_->ContextMenu());
      EndMenu();
    });
    // Coordinates of -1, -1 are how Windows reports a context menu asked for by keyboard instead
    // of by mouse.
    SendMessageW(Tree().hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree().hwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(idsFromKeyboard, c.ids);
    EXPECT_EQ(ids, c.ids);
    // Drops the calls of the previous case.
    shell_.calls.clear();
    // The file and folder commands alone are sent, in menu order, after the menus have closed.
    // Others in the list would apply a preset or open a modal box that nothing here closes.
    for (UINT id : c.ids) {
      if (id == kOpenFileId || id == kOpenFolderId) {
        SendMessageW(unit_->Window().hwnd(), WM_COMMAND, MAKEWPARAM(id, 1), 0);
      }
    }
    EXPECT_EQ(shell_.calls, c.opened);
  }
}

TEST_F(MainUnitTest, F9ShowsThePreAndPostActionsOfTheSelectedPreset) {
  Start();
  std::wstring text;
  // The box blocks PressKey until it is closed, so its text is read from inside the timer. 0xFFFF
  // is the identifier of the text control in a system message box. OK is posted, so the box closes
  // after the callback has returned.
  WhileModal read([&] {
    HWND box = FindMessageBox();
    if (!box) return;
    wchar_t buffer[1024] = {};
    GetDlgItemTextW(box, 0xFFFF, buffer, 1024);
    text = buffer;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  PressKey(VK_F9);
  // Sources appear from the general to the particular, and one without lines is left out: the
  // category has no pre-actions, and only the category has post-actions.
  EXPECT_EQ(text,
            L"[PreActions]\r\n > Config.ini:\r\nmainPre\r\n > Games\\Fast.zv:\r\npresetPre\r\n"
            L"\r\n[PostActions]\r\n > Games\\Config.ini:\r\ncatPost\r\n");
}

// Thousands of action lines: the box shows the first lines and a count of
// the rest, few enough to be drawn.
TEST_F(MainUnitTest, F9OnAHugeActionListShowsItsStartAndCountsTheRest) {
  std::wstring lines, expected = L"[PreActions]\r\n > Config.ini:\r\nmainPre\r\n > Games\\Fast.zv:\r\n";
  for (int i = 0; i < 30000; ++i) {
    const std::wstring line = L"#wait|" + std::to_wstring(i) + L"\r\n";
    lines += line;
    // Four lines come before the first #wait: the section header, the Config.ini heading, mainPre
    // and the preset's heading. They count towards the limit, so kViewerLines - 4 action lines
    // fit.
    if (i < static_cast<int>(kViewerLines) - 4) expected += line;
  }
  // The full text has 30008 lines: the 4 at the start, 30000 waits, and 4 more for the blank line,
  // the [PostActions] header, its heading and catPost. If the limit were 40, for example, 36 waits
  // would show and 29968 lines would be counted as the rest.
  expected += L"... and " + std::to_wstring(30008 - kViewerLines) + L" more lines\r\n";
  dir_.WriteText(L"Presets\\Games\\Fast.zv", L"[Configuration]\r\nName=Fast\r\n[PreActions]\r\n" + lines);
  Start();
  std::wstring text;
  WhileModal read([&] {
    HWND box = FindMessageBox();
    if (!box) return;
    std::wstring buffer(64 * 1024, L'\0');
    // The control reports how many characters it copied; cutting the buffer to that length removes
    // the padding zeros, which would break the comparison.
    buffer.resize(GetDlgItemTextW(box, 0xFFFF, buffer.data(), static_cast<int>(buffer.size())));
    text = buffer;
    test::SaveScreenshot(L"f9-huge-action-list");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  PressKey(VK_F9);
  EXPECT_EQ(text, expected);
}

TEST_F(MainUnitTest, AMaximizedWindowIsPlacedAndMaximizedAgainAfterARestart) {
  // The numbers are left, top, width, height and a maximized flag, as the checks after Start show.
  dir_.WriteText(L"Config.ini",
                 L"[Configuration]\r\nPresetsDirectory=Presets\r\nGUIRectangle=30,40,600,420,0\r\n");
  Start();
  RECT r{};
  GetWindowRect(unit_->Window().hwnd(), &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 420);
  // The system command takes the same route as the user's maximize button, which matters because a
  // window the user never maximized is saved differently.
  SendMessageW(unit_->Window().hwnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(unit_->Window().hwnd()));
  unit_->Window().Close();
  ui::Window::PumpPendingMessages();
  // The saved rectangle is still the normal one of 600 by 420, not the maximized size; only the
  // flag has changed to 1.
  EXPECT_NE(dir_.ReadBytes(L"Config.ini").find("GUIRectangle=30,40,600,420,1"), std::string::npos);

  // The first window must be gone before the second is made, as in a real restart.
  unit_.reset();
  Start();
  EXPECT_TRUE(IsZoomed(unit_->Window().hwnd()));
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the structure's length filled in beforehand. While the window is
  // maximized, rcNormalPosition holds the size it will return to, which GetWindowRect cannot tell.
  wp.length = sizeof(wp);
  GetWindowPlacement(unit_->Window().hwnd(), &wp);
  EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 600);
  EXPECT_EQ(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top, 420);
}

// Shown maximized from the saved placement, the window sends no
// WM_SHOWWINDOW; it still fills its tree. Never maximized by the user, it
// leaves no placement for the next start.
TEST_F(MainUnitTest, AWindowMaximizedAtStartFillsItsTreeAndKeepsNoPlacement) {
  dir_.WriteText(L"Config.ini", L"[Configuration]\r\nPresetsDirectory=Presets\r\nLastCategory=Games\r\n"
                                L"GUIRectangle=10,10,600,500,1\r\n");
  Start();
  EXPECT_TRUE(IsZoomed(unit_->Window().hwnd()));
  // The position option is on, so the missing GUIRectangle at the end is not explained by saving
  // being turned off.
  EXPECT_TRUE(unit_->Options().SavePosition());
  HTREEITEM fast = Node({L"Games", L"Fast"});
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(Tree().Selected(), fast);
  EXPECT_TRUE(unit_->ApplyButton().IsEnabled());
  EXPECT_EQ(unit_->AuthorName().Text(), L"Ann");
  test::SaveScreenshot(L"maximized-at-start");
  unit_->Window().Close();
  ui::Window::PumpPendingMessages();
  EXPECT_EQ(dir_.ReadBytes(L"Config.ini").find("GUIRectangle"), std::string::npos) << dir_.ReadBytes(L"Config.ini");
}

// One paragraph of a megabyte: the box gets its start only, and takes no
// longer over it than over a few screens of text.
TEST_F(MainUnitTest, ALongDescriptionShowsItsStart) {
  std::wstring words;
  // 200000 times five characters makes a million, all in one line of the file.
  for (int i = 0; i < 200000; ++i) words += L"word ";
  dir_.WriteText(L"Presets\\Games\\Fast.zv", L"[Configuration]\r\nName=Fast\r\nAuthor=Ann\r\nDescription=" + words);
  Start();
  ASSERT_EQ(Tree().Selected(), Node({L"Games", L"Fast"}));
  // The cut is made at an exact number of characters, even in the middle of a word, and the dots
  // come on top of the limit.
  EXPECT_EQ(unit_->Description().Text(), words.substr(0, kDescriptionParagraphLimit) + L"...");
  test::SaveScreenshot(L"long-description");
}

// The thin strip of a preset without author is too low for text.
TEST_F(MainUnitTest, APresetWithoutAuthorShowsAStripWithoutCaption) {
  Start();
  Tree().Select(Node({L"Games", L"Slow"}));
  EXPECT_TRUE(unit_->AuthorBar().IsVisible());
  EXPECT_FALSE(unit_->AuthorCaption().IsVisible());
  test::SaveScreenshot(L"author-strip-without-author");
  Tree().Select(Node({L"Games", L"Fast"}));
  EXPECT_TRUE(unit_->AuthorCaption().IsVisible());
  EXPECT_EQ(unit_->AuthorCaption().Text(), L"Author:");
}

// Undo from the menu runs like an application and ends at 100%.
TEST_F(MainUnitTest, UndoFromTheMenuEndsAtAHundredPercent) {
  // Built on the same files, registry, processes and shell as the application, so it undoes
  // changes where they were made. It is installed before Start and before the preset is applied,
  // since there must be an entry to undo.
  Journal journal(app_.Host.files(), app_.Services.registry, app_.Services.processes, app_.Services.shell);
  InstallJournal(app_, journal);
  Start();
  unit_->ApplyButton().Click();
  ASSERT_NE(dir_.ReadBytes(L"target.ini").find("Key=1"), std::string::npos);
  // Changed in memory after the preset has run, so the progress window stays up for the undo and
  // can be photographed.
  app_.MainSettings->Configuration.ShowProgress = true;
  SendMessageW(unit_->Window().hwnd(), WM_COMMAND, MAKEWPARAM(kUndoId, 1), 0);
  ASSERT_NE(unit_->Progress(), nullptr);
  EXPECT_NE(unit_->Progress()->LogText().find(L"Undo of entry "), std::wstring::npos) << unit_->Progress()->LogText();
  // target.ini did not exist before the preset, so undoing removes the whole file, not just the
  // key.
  EXPECT_FALSE(SystemFileSystem().FileExists(dir_.Path(L"target.ini")));
  EXPECT_EQ(unit_->Progress()->BarPosition(), 100);
  wchar_t title[64] = {};
  GetWindowTextW(unit_->Progress()->Handle(), title, 64);
  EXPECT_EQ(std::wstring(title), L"Completed 100%");
  test::SaveScreenshot(L"progress-after-undo");
  // The journal is a local and dies at the end of this body, earlier than the fixture's destructor
  // would release the window.
  unit_.reset();  // before the journal it reads through goes
}

// The colour of the character at `position` of a rich-text view.
COLORREF ColourAt(ui::RichText& view, size_t position) {
  CHARRANGE range{static_cast<LONG>(position), static_cast<LONG>(position + 1)};
  SendMessageW(view.hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_COLOR;
  SendMessageW(view.hwnd(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format.crTextColor;
}

// The dry run of the preset under the right click, in its own window;
// nothing is applied and nothing reaches the log of the window.
TEST_F(MainUnitTest, ShowChangesShowsWhatApplyingWouldChange) {
  Start();
  // Tool is selected but Fast is clicked, so the title and text below prove that the command goes
  // by the clicked node.
  Tree().Select(Node({L"Tools", L"Tool"}));
  WhileModal close([] { EndMenu(); });
  ReleaseMouseAt(CentreOf(Node({L"Games", L"Fast"})));
  SendMessageW(unit_->Window().hwnd(), WM_COMMAND, MAKEWPARAM(kShowChangesId, 1), 0);
  ChangesView* view = unit_->Changes();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsVisible());
  EXPECT_EQ(view->Window().Text(), L"Fast");
  const std::wstring text = view->TextView().PlainText();
  // A rich-text view ends its paragraphs with a lone carriage return, hence "\r" in the searched
  // texts and not "\r\n".
  EXPECT_NE(text.find(L"+++ " + dir_.Path(L"target.ini") + L"\r"), std::wstring::npos) << text;
  const size_t added = text.find(L"\r+Key=1\r");
  ASSERT_NE(added, std::wstring::npos) << text;
  EXPECT_NE(text.find(L" > Applying preset \"Fast.zv\"."), std::wstring::npos) << text;
  // The match begins at the carriage return before the line, so added + 1 is the plus sign itself.
  EXPECT_EQ(ColourAt(view->TextView(), added + 1), RGB(0, 128, 0)) << "an added line is green";
  EXPECT_FALSE(SystemFileSystem().FileExists(dir_.Path(L"target.ini")));
  // The view's own text does contain an "Applying preset" line, while the application's log stays
  // without one.
  EXPECT_EQ(Applications(), 0);

  // A typed character leaves the text as it was: the view is read-only.
  SendMessageW(view->TextView().hwnd(), WM_CHAR, L'x', 1);
  EXPECT_EQ(view->TextView().PlainText(), text);
  // Esc in this view hides the view alone; in the main window the same key would end the program.
  PressKeyIn(view->TextView().hwnd(), VK_ESCAPE);
  EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(ended_, 0);
}

// Runs after the base constructor and overwrites three of its files, leaving Fast with a single
// effect: Key=1 in target.ini. Slow, Tool and Free one have no actions, so nothing would change
// and they count as in effect from the start.
class AppliedMarksWindowTest : public MainUnitTest {
 protected:
  AppliedMarksWindowTest() {
    // Without the main pre-action of the fixture, which no preset survives.
    dir_.WriteText(L"Config.ini", L"[Configuration]\r\nPresetsDirectory=Presets\r\nFreePresetsDirectory=Free\r\n"
                                  L"ShowFreePresets=1\r\nShowProgress=0\r\nLastCategory=Games\r\n");
    dir_.WriteText(L"Presets\\Games\\Config.ini", L"[Configuration]\r\nName=Games\r\nLastPreset=Fast.zv\r\n");
    dir_.WriteText(L"Presets\\Games\\Fast.zv",
                   L"[Configuration]\r\nName=Fast\r\n[im|" + dir_.Path(L"target.ini") + L"|General]\r\nKey=1\r\n");
  }

  // The presets shown with a mark.
  std::vector<std::wstring> Marked() {
    // The check runs apart from the window's start, so the marks are read only after it has
    // finished. The names come back in tree order, the free category first, and no category may
    // carry a mark itself.
    unit_->WaitForAppliedMarks();
    std::vector<std::wstring> marked;
    for (HTREEITEM root = Tree().FirstRoot(); root; root = Tree().NextSibling(root)) {
      EXPECT_FALSE(Tree().IsMarked(root));
      for (HTREEITEM node = Tree().FirstChild(root); node; node = Tree().NextSibling(node))
        if (Tree().IsMarked(node)) marked.push_back(Tree().NodeText(node));
    }
    return marked;
  }
};

using Names = std::vector<std::wstring>;

// Fast follows the content of target.ini: unmarked while the file is missing, marked once applied,
// unmarked when Key is 2 and marked again when it is back to 1. The last step uses the refresh
// alone, without rereading the catalogue.
TEST_F(AppliedMarksWindowTest, PresetsInEffectAreMarkedAgainAfterApplyAndReread) {
  Start();
  EXPECT_EQ(Marked(), Names({L"Free one", L"Slow", L"Tool"}));
  unit_->ApplyButton().Click();
  EXPECT_EQ(Marked(), Names({L"Free one", L"Fast", L"Slow", L"Tool"}));
  dir_.WriteText(L"target.ini", L"[General]\r\nKey=2\r\n\r\n");
  PressKey(VK_F5);
  EXPECT_EQ(Marked(), Names({L"Free one", L"Slow", L"Tool"}));
  dir_.WriteText(L"target.ini", L"[General]\r\nKey=1\r\n\r\n");
  unit_->RefreshAppliedMarks();
  EXPECT_EQ(Marked(), Names({L"Free one", L"Fast", L"Slow", L"Tool"}));
}

// A message box of a preset is not shown by the check: the dry run takes
// its default button.
TEST_F(AppliedMarksWindowTest, MessageBoxesDoNotShowDuringTheCheck) {
  // The message box is this preset's only action and changes nothing, so Slow must still end up
  // marked.
  dir_.WriteText(L"Presets\\Games\\Slow.zv", L"[Configuration]\r\nName=Slow\r\n[dmI|Done.|Zarvo]\r\n");
  Start();
  EXPECT_EQ(Marked(), Names({L"Free one", L"Slow", L"Tool"}));
  EXPECT_EQ(FindMessageBox(), nullptr);
}

// A preset with problems /check would report shows them above its
// description, five at most; the pane grows by the strip and shrinks back
// for a sound preset, and Apply still runs what it can.
TEST_F(AppliedMarksWindowTest, APresetsProblemsShowInAStripAboveItsDescription) {
  std::wstring broken = L"[Configuration]\r\nName=Slow\r\nDescription=Works partly\r\n";
  for (int i = 0; i < 7; ++i) broken += L"[iQ|x.ini|S" + std::to_wstring(i) + L"]\r\nk=v\r\n";
  // A valid section after the broken ones shows that applying goes on past operations it does not
  // know.
  broken += L"[im|" + dir_.Path(L"target.ini") + L"|General]\r\nKey=3\r\n";
  dir_.WriteText(L"Presets\\Games\\Slow.zv", broken);
  Start();
  unit_->WaitForAppliedMarks();
  // Measured while Fast is selected and the strip is hidden, to give the height the pane must
  // return to.
  const int paneHeight = unit_->ProblemStrip().parent()->DockSize();
  EXPECT_FALSE(unit_->ProblemStrip().IsVisible());

  Tree().Select(Node({L"Games", L"Slow"}));
  EXPECT_TRUE(unit_->ProblemStrip().IsVisible());
  EXPECT_EQ(unit_->ProblemText().Text(),
            L"line 4: unknown operation \"iQ\"\r\nline 6: unknown operation \"iQ\"\r\n"
            L"line 8: unknown operation \"iQ\"\r\nline 10: unknown operation \"iQ\"\r\n"
            L"line 12: unknown operation \"iQ\"\r\nand 2 more");
  EXPECT_EQ(unit_->ProblemStrip().parent()->DockSize(), paneHeight + unit_->ProblemStrip().DockSize());
  // Six lines of text, the five problems and the count, each at least 13 units high before
  // scaling.
  EXPECT_GE(unit_->ProblemStrip().DockSize(), 6 * ui::ScaleForDpi(13));
  EXPECT_EQ(unit_->Description().Text(), L"Works partly");
  test::SaveScreenshot(L"problem-strip");

  unit_->ApplyButton().Click();
  EXPECT_EQ(Applications(), 1);
  EXPECT_NE(dir_.ReadBytes(L"target.ini").find("Key=3"), std::string::npos);

  Tree().Select(Node({L"Games", L"Fast"}));
  EXPECT_FALSE(unit_->ProblemStrip().IsVisible());
  EXPECT_EQ(unit_->ProblemStrip().parent()->DockSize(), paneHeight);
}

// Rereading or closing while the check runs: the marks come from the check
// of the tree that shows, and nothing breaks.
TEST_F(AppliedMarksWindowTest, ARereadOrACloseWhileMarking) {
  // Thirty extra presets give the check enough work that the rereads below can arrive while it
  // runs. Their target other.ini does not exist, so none of them may be marked.
  for (int i = 0; i < 30; ++i)
    dir_.WriteText(L"Presets\\Games\\More" + std::to_wstring(i) + L".zv", L"[im|" + dir_.Path(L"other.ini") + L"|S]\r\nK=1\r\n");
  Start();
  PressKey(VK_F5);
  PressKey(VK_F5);
  EXPECT_EQ(Marked(), Names({L"Free one", L"Slow", L"Tool"}));
  // Starts another check just before the close. Nothing is asserted afterwards: the test passes if
  // the window can be destroyed and the remaining messages drained without a crash or a hang.
  unit_->RefreshAppliedMarks();
  unit_->Window().Close();
  ui::Window::PumpPendingMessages();
  unit_.reset();
  ui::Window::PumpPendingMessages();
}

}  // namespace
}  // namespace zv
