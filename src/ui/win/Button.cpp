#include "ui/win/Button.h"

namespace zv::ui {

bool Button::Create(const ButtonArgs& args) {
  takesFocus_ = args.takesFocus;
  onClick = args.onClick;
  ControlArgs control = args;
  control.tabStop = args.tabStop && args.takesFocus;
  return Control::Create(control, L"BUTTON", BS_PUSHBUTTON);
}

void Button::Click() { SendMessageW(hwnd(), BM_CLICK, 0, 0); }

LRESULT Button::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The system button takes the focus on a mouse press; the press is kept
  // and only the focus change is left out.
  if (!takesFocus_ && msg == WM_SETFOCUS) {
    HWND previous = reinterpret_cast<HWND>(wparam);
    if (previous && IsWindow(previous)) SetFocus(previous);
    return 0;
  }
  return Control::WndProc(msg, wparam, lparam);
}

bool Button::OnCommand(UINT code) {
  if (code != BN_CLICKED) return false;
  if (onClick) onClick();
  return true;
}

}  // namespace zv::ui
