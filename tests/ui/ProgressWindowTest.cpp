// The progress window driven as a user meets it: log lines from the model,
// keys posted to the focused log box, the close button, and the next Apply.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/AppFixture.h"
#include "ui/ProgressWindow.h"
#include "ui/win/Window.h"

namespace zv {
namespace {

// Text beyond 255 characters is cut. The buffer starts out empty, so a failed call gives an empty
// string.
std::wstring WindowText(HWND hwnd) {
  wchar_t text[256] = L"";
  GetWindowTextW(hwnd, text, 256);
  return text;
}

class ProgressWindowTest : public test::AppFixture {
 protected:
  // The owner must exist before the progress window, which takes its handle, and is shown so that
  // it can become active again when the progress window hides.
  ProgressWindowTest() {
    ui::WindowArgs args;
    args.title = L"Owner";
    owner_.Create(args);
    ShowWindow(owner_.hwnd(), SW_SHOW);
    window_ = std::make_unique<ProgressWindow>(app_, owner_.hwnd());
  }

  // A key pressed while the log has the focus.
  void PressKey(UINT vk) {
    // No window of this thread may have the focus; the key then goes to the progress window
    // itself.
    HWND focus = GetFocus();
    if (!focus) focus = window_->Handle();
    // Posted, not sent, so the keys pass through the message loop as typed ones do. The two top
    // bits of the key-up value say that the key was down and is being released.
    PostMessageW(focus, WM_KEYDOWN, vk, 0);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000000);
    ui::Window::PumpPendingMessages();
  }

  // Declared first so that it is destroyed last, after the window it owns.
  ui::Window owner_;
  std::unique_ptr<ProgressWindow> window_;
};

TEST_F(ProgressWindowTest, CreatedHiddenAsAnOwnedTopmostToolWindowOfTheDesignedSize) {
  HWND hwnd = window_->Handle();
  EXPECT_FALSE(window_->IsVisible());
  EXPECT_EQ(WindowText(hwnd), L"ProgressForm");
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner_.hwnd());
  const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, ui::ScaleForDpi(384));
  EXPECT_EQ(client.bottom, ui::ScaleForDpi(162));
  MINMAXINFO limits{};
  // Asks the window for its limits directly, which shows the smallest size without having to
  // resize it.
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, ui::ScaleForDpi(290));
  EXPECT_EQ(limits.ptMinTrackSize.y, ui::ScaleForDpi(140));
}

TEST_F(ProgressWindowTest, TitleAndBarFollowTheLog) {
  struct Step {
    int32_t step;
    const wchar_t* line;
    const wchar_t* title;
    int bar;
  };
  // Steps add up and stop at 100: 0, then 2, then 2 + 43 = 45, then 45 + 100 is held at 100.
  const Step steps[] = {
      {0, L"Applying preset", L"Completed 0%", 0},
      {2, L"[PreActions]", L"Completed 2%", 2},
      {43, L"[im||General]", L"Completed 45%", 45},
      {100, L"Preset applied", L"Completed 100%", 100},
  };
  window_->ShowForApply();
  EXPECT_TRUE(window_->IsVisible());
  for (const Step& s : steps) {
    // Nothing is pumped before the checks, so title and bar must change within this call.
    app_.AddLogLine(s.step, s.line);
    EXPECT_EQ(WindowText(window_->Handle()), s.title);
    EXPECT_EQ(window_->BarPosition(), s.bar);
  }
  EXPECT_EQ(window_->LogText(), L"Applying preset\r\n[PreActions]\r\n[im||General]\r\nPreset applied\r\n");
}

TEST_F(ProgressWindowTest, TranslatedMessageZeroNamesTheTitle) {
  // Set before the first line, because the title is put together when a line arrives.
  app_.Language.LogMessages[lmCompleted] = L"Fertig";
  window_->ShowForApply();
  app_.AddLogLine(30, L"line");
  EXPECT_EQ(WindowText(window_->Handle()), L"Fertig 30%");
}

TEST_F(ProgressWindowTest, EscAndTheCloseButtonHideAndLinesKeepComing) {
  for (bool useEsc : {true, false}) {
    SCOPED_TRACE(useEsc ? "Esc" : "close button");
    window_->ShowForApply();
    app_.AddLogLine(0, L"before");
    if (useEsc) {
      PressKey(VK_ESCAPE);
    } else {
      SendMessageW(window_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    EXPECT_FALSE(window_->IsVisible());
    // Hiding must not destroy the window, since later lines still go into its log.
    EXPECT_TRUE(IsWindow(window_->Handle()));
    EXPECT_EQ(GetActiveWindow(), owner_.hwnd());
    app_.AddLogLine(0, L"while hidden");
    EXPECT_EQ(window_->LogText(), L"before\r\nwhile hidden\r\n");
    // The next Apply finds the window hidden and starts a fresh log.
    window_->ShowForApply();
    EXPECT_EQ(window_->LogText(), L"");
    // Leaves the window hidden so that the second pass starts as the first did.
    window_->Hide();
  }
}

TEST_F(ProgressWindowTest, F5EmptiesTheLogAndLeavesBarAndTitle) {
  window_->ShowForApply();
  app_.AddLogLine(40, L"one");
  PressKey(VK_F5);
  EXPECT_EQ(window_->LogText(), L"");
  EXPECT_EQ(window_->BarPosition(), 40);
  EXPECT_EQ(WindowText(window_->Handle()), L"Completed 40%");
  // A step of 0 adds a line without moving the bar.
  app_.AddLogLine(0, L"two");
  EXPECT_EQ(window_->LogText(), L"two\r\n");
}

TEST_F(ProgressWindowTest, AVisibleWindowKeepsItsLogForTheNextPresetAndItsBarStartsAgain) {
  window_->ShowForApply();
  app_.AddLogLine(100, L"first preset");
  // The window is still visible here, so the log is kept and only the progress starts again from
  // 0.
  window_->ShowForApply();
  EXPECT_EQ(window_->BarPosition(), 0);
  app_.AddLogLine(0, L"second preset");
  EXPECT_EQ(window_->LogText(), L"first preset\r\nsecond preset\r\n");
  EXPECT_EQ(WindowText(window_->Handle()), L"Completed 0%");
}

// An edit box stops at 32K characters unless told otherwise.
TEST_F(ProgressWindowTest, ALongLogIsKeptWhole) {
  window_->ShowForApply();
  std::wstring line;
  while (line.size() < 40000) line += L"a section name ";
  // The line is 40005 characters long, the first multiple of its 15-character phrase past 40000,
  // so it alone exceeds the default limit.
  app_.AddLogLine(0, line);
  app_.AddLogLine(0, L"last");
  EXPECT_EQ(window_->LogText(), line + L"\r\nlast\r\n");
}

}  // namespace
}  // namespace zv
