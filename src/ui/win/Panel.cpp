/*
 * A container that erases itself with the brush Background() picks and hands the same brush out
 * for its children, so the two match.
 */
#include "ui/win/Panel.h"

namespace zv::ui {

bool Panel::Create(const PanelArgs& args) {
  static const wchar_t* const kClass = RegisterWindowClass(L"ZarvoPanel", CS_HREDRAW | CS_VREDRAW, nullptr);
  backgroundColour_ = args.backgroundColour;
  if (args.ownColour != CLR_INVALID) ownBrush_ = win::OwnedBrush(CreateSolidBrush(args.ownColour));
  transparent_ = args.transparent;
  if (!Control::Create(args, kClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) return false;
  SetPadding(args.padding);
  return true;
}

HBRUSH Panel::Background() const {
  if (transparent_) {
    // The nearest ancestor panel's colour stands for "the parent's background".
    for (Control* p = parent(); p; p = p->parent()) {
      // A transparent ancestor panel asks further up in its turn; ancestors that are not panels
      // are passed over.
      if (auto* panel = dynamic_cast<Panel*>(p)) return panel->Background();
    }
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  // The caller must not delete the brush: it belongs either to this panel or to the system.
  return ownBrush_ ? ownBrush_.get() : GetSysColorBrush(backgroundColour_);
}

LRESULT Panel::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_ERASEBKGND) {
    RECT r{};
    GetClientRect(hwnd(), &r);
    FillRect(reinterpret_cast<HDC>(wparam), &r, Background());
    return 1;
  }
  return Control::WndProc(msg, wparam, lparam);
}

HBRUSH Panel::ChildBackground() const { return Background(); }

}  // namespace zv::ui
