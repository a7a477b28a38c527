#include "ui/win/GroupBox.h"

namespace zv::ui {

bool GroupBox::Create(const GroupBoxArgs& args) {
  if (!Control::Create(args, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) return false;
  SetPadding(args.padding);
  return true;
}

LRESULT GroupBox::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The frame is drawn by the system; a hit test that says "transparent"
  // would hide the controls inside it from the mouse.
  if (msg == WM_NCHITTEST) return HTCLIENT;
  // The system paints only the frame: after a scroll the inside would keep
  // the picture of the controls that were there before.
  if (msg == WM_ERASEBKGND) {
    RECT inside{};
    GetClientRect(hwnd(), &inside);
    FillRect(reinterpret_cast<HDC>(wparam), &inside, GetSysColorBrush(COLOR_BTNFACE));
    return 1;
  }
  return Control::WndProc(msg, wparam, lparam);
}

}  // namespace zv::ui
