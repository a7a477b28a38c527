#include "ui/win/Label.h"

namespace zv::ui {

bool Label::Create(const LabelArgs& args) {
  autoWidth_ = args.autoWidth;
  // SS_NOTIFY: a label takes the mouse, so hovering it can explain it.
  DWORD style = SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
  if (args.centreVertically) style |= SS_CENTERIMAGE;
  if (!Control::Create(args, L"STATIC", style)) return false;
  if (autoWidth_) FitWidthToText();
  return true;
}

void Label::SetCaption(const std::wstring& text) {
  SetText(text);
  if (autoWidth_) FitWidthToText();
}

int Label::TextHeight(int width) const {
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, Font() ? Font() : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring text = Text();
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  return r.bottom;
}

void Label::FitWidthToText() {
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, Font() ? Font() : GetStockObject(DEFAULT_GUI_FONT));
  // A trailing blank keeps the next control's text off this one.
  const std::wstring text = Text() + L" ";
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  SetDockSize(size.cx);
}

}  // namespace zv::ui
