// Shows a real message box and reads it back from another thread, which then
// closes it: the style bits must give the buttons, default and topmost state
// they stand for.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/DialogService.h"

namespace zv {
namespace {

struct SeenBox {
  bool found = false;
  bool topMost = false;
  std::wstring text;
  std::wstring yes, no, cancel;
  int defaultId = 0;
};

std::wstring ControlText(HWND box, int id) {
  wchar_t text[64] = L"";
  GetDlgItemTextW(box, id, text, 64);
  return text;
}

// Waits for the box, notes what it shows and presses Cancel.
void ReadAndClose(const wchar_t* caption, SeenBox& seen) {
  HWND box = nullptr;
  for (int attempt = 0; attempt < 600 && !box; ++attempt) {
    SystemClock().Sleep(50);
    box = FindWindowW(L"#32770", caption);
    if (box && !IsWindowVisible(box)) box = nullptr;  // still being set up
  }
  if (!box) return;
  seen.found = true;
  seen.topMost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  seen.yes = ControlText(box, IDYES);
  seen.no = ControlText(box, IDNO);
  seen.cancel = ControlText(box, IDCANCEL);
  for (int id : {IDYES, IDNO, IDCANCEL})
    if ((GetWindowLongW(GetDlgItem(box, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) seen.defaultId = id;
  wchar_t text[256] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 256);  // the static text of a message box
  seen.text = text;
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

TEST(Win32DialogServiceTest, StyleBitsBecomeTheBoxsButtonsAndDefault) {
  const wchar_t* caption = L"Zarvo dialog test \u00E9";
  SeenBox seen;
  std::thread reader(ReadAndClose, caption, std::ref(seen));
  NewSystemDialogService()->ShowMessageBox(L"Go on?", caption,
                                           kMbTopMost | kMbIconQuestion | kMbYesNoCancel | kMbDefButton2);
  reader.join();
  ASSERT_TRUE(seen.found);
  // Wine 8 does not make a box topmost for MB_TOPMOST.
  if (!std::getenv("ZARVO_UNDER_WINE")) {
    EXPECT_TRUE(seen.topMost);
  }
  EXPECT_EQ(seen.text, L"Go on?");
  EXPECT_EQ(seen.yes, L"&Yes");
  EXPECT_EQ(seen.no, L"&No");
  EXPECT_EQ(seen.cancel, L"Cancel");
  EXPECT_EQ(seen.defaultId, IDNO);
}

}  // namespace
}  // namespace zv
