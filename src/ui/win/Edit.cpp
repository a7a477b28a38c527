#include "ui/win/Edit.h"

namespace zv::ui {

bool Edit::Create(const EditArgs& args) {
  DWORD style = 0;
  if (args.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
  if (!args.multiLine || args.horizontalScroll) style |= ES_AUTOHSCROLL;
  if (args.verticalScroll) style |= WS_VSCROLL;
  if (args.readOnly) style |= ES_READONLY;
  if (args.digitsOnly) style |= ES_NUMBER;
  if (args.centred) style |= ES_CENTER;
  backgroundColour_ = args.backgroundColour;
  onChange = args.onChange;
  onFocusLost = args.onFocusLost;
  return Control::Create(args, L"EDIT", style, args.border ? WS_EX_CLIENTEDGE : 0);
}

bool Edit::OnCommand(UINT code) {
  const std::function<void()>* handler = code == EN_CHANGE      ? &onChange
                                         : code == EN_KILLFOCUS ? &onFocusLost
                                                                : nullptr;
  if (!handler) return false;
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
