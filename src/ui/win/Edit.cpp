/*
 * Wraps the system EDIT control. Create turns the arguments into window styles and stores the
 * background colour, the copy-only flag and the callbacks, which the message overrides read later.
 */
#include "ui/win/Edit.h"

// After windows.h, which Edit.h brings.
#include <commctrl.h>

namespace zv::ui {

bool Edit::Create(const EditArgs& args) {
  DWORD style = 0;
  if (args.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
  // A multi-line box wraps its lines only without ES_AUTOHSCROLL, so the flag is left out just for
  // multiLine with horizontalScroll off.
  if (!args.multiLine || args.horizontalScroll) style |= ES_AUTOHSCROLL;
  if (args.verticalScroll) style |= WS_VSCROLL;
  if (args.readOnly) style |= ES_READONLY;
  if (args.digitsOnly) style |= ES_NUMBER;
  if (args.centred) style |= ES_CENTER;
  backgroundColour_ = args.backgroundColour;
  copyOnly_ = args.readOnly && args.copyOnly;
  onChange = args.onChange;
  onFocus = args.onFocus;
  onFocusLost = args.onFocusLost;
  return Control::Create(args, L"EDIT", style, args.border ? WS_EX_CLIENTEDGE : 0);
}

void Edit::SetCueBanner(const std::wstring& text) {
  SendMessageW(hwnd(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

LRESULT Edit::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  constexpr WPARAM kCtrlC = 3;
  // Ctrl+C arrives in WM_CHAR as character 3 and has to pass, since the control copies on it.
  if (msg == WM_CHAR && copyOnly_ && wparam != kCtrlC) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Both ends get the old end: a selection from 2 to 7 becomes a caret at 7.
    SendMessageW(hwnd(), EM_SETSEL, end, end);
    return 0;
  }
  return Control::WndProc(msg, wparam, lparam);
}

bool Edit::OnCommand(UINT code) {
  const std::function<void()>* handler = code == EN_CHANGE      ? &onChange
                                         : code == EN_SETFOCUS  ? &onFocus
                                         : code == EN_KILLFOCUS ? &onFocusLost
                                                                : nullptr;
  if (!handler) return false;
  // A known code counts as handled even when no callback is set.
  if (*handler) (*handler)();
  return true;
}

// Read-only boxes ask with WM_CTLCOLORSTATIC and would be grey otherwise.
HBRUSH Edit::OnControlColour(HDC dc) {
  if (backgroundColour_ < 0) return nullptr;
  SetBkColor(dc, GetSysColor(backgroundColour_));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  return GetSysColorBrush(backgroundColour_);
}

}  // namespace zv::ui
