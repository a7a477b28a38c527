// The viewer's box as shown: read from another thread, then closed with OK.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/Clock.h"
#include "ui/ActionsViewer.h"
#include "ui/win/Window.h"

namespace zv {
namespace {

// Checks the text, owner and controls of the box that ShowActionsViewer opens. The call runs on
// the test's own thread, so a second thread finds the box, copies what it shows into a SeenBox and
// posts OK, which lets the call return. The test joins that thread before it looks at the SeenBox,
// so the two threads do not use it at the same time.
struct SeenBox {
  bool found = false;
  HWND owner = nullptr;
  std::wstring text;
  bool hasCancel = true;
  bool hasIcon = true;
};

void ReadAndPressOk(SeenBox& seen) {
  HWND box = nullptr;
  // Up to 600 waits of 50 ms, about 30 seconds; after that `found` stays false and the test stops
  // at its ASSERT_TRUE.
  for (int attempt = 0; attempt < 600 && !box; ++attempt) {
    SystemClock().Sleep(50);
    box = FindWindowW(L"#32770", L"Zarvo");
    if (box && !IsWindowVisible(box)) box = nullptr;  // still being set up
  }
  if (!box) return;
  seen.found = true;
  seen.owner = GetWindow(box, GW_OWNER);
  wchar_t text[256] = L"";
  GetDlgItemTextW(box, 0xFFFF, text, 256);  // the static text of a message box
  seen.text = text;
  seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr && IsWindowVisible(GetDlgItem(box, IDCANCEL));
  seen.hasIcon = GetDlgItem(box, 0x14) != nullptr && IsWindowVisible(GetDlgItem(box, 0x14));  // the icon static
  // Posted, not sent, so this thread can end without waiting for the box to handle it.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST(ActionsViewerTest, OneOkBoxTitledZarvoOwnedByTheWindowAlsoWhenEmpty) {
  ui::Window owner;
  ui::WindowArgs args;
  args.title = L"Owner";
  ASSERT_TRUE(owner.Create(args));
  TMainSettings main;
  TCategoryInfo category;
  category.FolderName = L"Games";
  TPresetInfo preset;
  preset.FileName = L"Fast.zv";
  struct Case {
    TStringList mainPre;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {{L"main pre"}, L"[PreActions]\r\n > Config.ini:\r\nmain pre\r\n"},
      {{}, L""},
  };
  for (const Case& c : cases) {
    main.PreActions = c.mainPre;
    SeenBox seen;
    std::thread reader(ReadAndPressOk, std::ref(seen));
    ShowActionsViewer(owner.hwnd(), main, &category, &preset);
    reader.join();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, owner.hwnd());
    EXPECT_EQ(seen.text, c.shown);
    EXPECT_FALSE(seen.hasCancel);
    EXPECT_FALSE(seen.hasIcon);
  }
}

}  // namespace
}  // namespace zv
