/*
 * Turns mouse drags on a bar into new dock sizes for a target control. A button press records the
 * mouse position and the target's size and captures the mouse; a move during the drag computes a
 * wanted size from those two starting values, clamps it and applies it if it differs. Release or
 * loss of capture ends the drag. The target is held as a plain pointer, so it must outlive its use
 * here.
 */
#include "ui/win/Splitter.h"


#include <algorithm>

namespace zv::ui {

bool Splitter::Create(const SplitterArgs& args) {
  static const wchar_t* const kClass = RegisterWindowClass(L"ZarvoSplitter");
  target_ = args.target;
  minTarget96_ = args.minTargetSize;
  minRest96_ = args.minRestSize;
  onMoved = args.onMoved;
  return Control::Create(args, kClass, 0);
}

bool Splitter::Horizontal() const { return DockSide() == Dock::kTop || DockSide() == Dock::kBottom; }

int Splitter::MousePosition() const {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(parent()->hwnd(), &p);
  return Horizontal() ? p.y : p.x;
}

// The target may not shrink below its minimum, and the space on the far
// side of the bar (up to the parent's edge) may not shrink below its own.
int Splitter::ClampedSize(int wanted) const {
  RECT bar{};
  GetWindowRect(hwnd(), &bar);
  MapWindowPoints(nullptr, parent()->hwnd(), reinterpret_cast<POINT*>(&bar), 2);
  RECT area{};
  GetClientRect(parent()->hwnd(), &area);
  const int current = target_->DockSize();
  int room = 0;
  switch (DockSide()) {
    case Dock::kLeft: room = area.right - bar.right; break;
    case Dock::kRight: room = bar.left - area.left; break;
    case Dock::kTop: room = area.bottom - bar.bottom; break;
    case Dock::kBottom: room = bar.top - area.top; break;
    default: break;
  }
  // For example, at 96 DPI a target of 200 with 300 free beyond the bar and a minimum rest of 100
  // may grow to 400. When this falls below the target's minimum, the outer max lets that minimum
  // win.
  const int largest = current + room - Scale(minRest96_);
  return std::max(Scale(minTarget96_), std::min(wanted, largest));
}

LRESULT Splitter::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, Horizontal() ? IDC_SIZENS : IDC_SIZEWE));
      return TRUE;
    case WM_LBUTTONDOWN:
      if (!target_ || !parent()) break;
      dragging_ = true;
      dragStart_ = MousePosition();
      sizeAtStart_ = target_->DockSize();
      SetCapture(hwnd());
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        const int delta = MousePosition() - dragStart_;
        // A right or bottom target grows as the mouse moves towards smaller coordinates.
        const bool grows = DockSide() == Dock::kLeft || DockSide() == Dock::kTop;
        const int size = ClampedSize(sizeAtStart_ + (grows ? delta : -delta));
        if (size != target_->DockSize()) {
          target_->SetDockSize(size);
          if (onMoved) onMoved(size);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back here before it
        // returns.
        dragging_ = false;
        if (GetCapture() == hwnd()) ReleaseCapture();
      }
      return 0;
  }
  return Control::WndProc(msg, wparam, lparam);
}

}  // namespace zv::ui
