/*
 * Scrolls docked children by shifting the area they are laid out in, not the window's contents.
 * The scroll bar and the wheel both go through ScrollTo, which stores the position and lets
 * LayoutChildren clamp it, so callers may pass values out of range. LayoutChildren then updates
 * the bar and runs the base layout last, because ChildArea depends on the clamped position.
 */
#include "ui/win/ScrollArea.h"

#include <algorithm>

namespace zv::ui {

bool ScrollArea::Create(const ScrollAreaArgs& args) {
  static const wchar_t* const kClass = RegisterWindowClass(L"ZarvoScrollArea");
  if (!Control::Create(args, kClass, WS_VSCROLL | WS_CLIPCHILDREN,
                       WS_EX_CONTROLPARENT | (args.border ? WS_EX_CLIENTEDGE : 0))) {
    return false;
  }
  SetPadding(args.padding);
  return true;
}

int ScrollArea::ContentHeight() const {
  int height = Padding().top + Padding().bottom;
  for (const Control* child : Children()) {
    // Hidden children and those docked to other sides add nothing to the height.
    if (child->DockSide() == Dock::kTop && child->IsVisible()) {
      height += child->DockSize() + child->DockMargins().top + child->DockMargins().bottom;
    }
  }
  return height;
}

int ScrollArea::ViewHeight() const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  return client.bottom - client.top;
}

// The children are docked in a strip as tall as they need, moved up by
// the scroll position.
RECT ScrollArea::ChildArea() const {
  // With a client height of 300, content of 500, padding of 10 above and below and position 50,
  // the strip runs from -40 to 440: 480 pixels, the content without its padding.
  RECT area{};
  GetClientRect(hwnd(), &area);
  area.bottom = std::max<LONG>(area.bottom, ContentHeight());
  area.left += Padding().left;
  area.right -= Padding().right;
  area.top += Padding().top - position_;
  area.bottom -= Padding().bottom + position_;
  return area;
}

void ScrollArea::LayoutChildren() {
  if (!hwnd()) return;
  const int largest = std::max(0, ContentHeight() - ViewHeight());
  position_ = std::clamp(position_, 0, largest);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range includes its last value. With content of 500 and a view of 300, nMax is 499 and the
  // bar stops at 499 - 300 + 1 = 200, the same as `largest`.
  info.nMax = ContentHeight() - 1;
  info.nPage = static_cast<UINT>(ViewHeight());
  info.nPos = position_;
  SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
  Control::LayoutChildren();
}

// Moved children leave their old picture behind: everything is drawn again.
void ScrollArea::ScrollTo(int position) {
  position_ = position;
  LayoutChildren();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT ScrollArea::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  const int line = Scale(20);
  switch (msg) {
    case WM_VSCROLL: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_ALL;
      GetScrollInfo(hwnd(), SB_VERT, &info);
      switch (LOWORD(wparam)) {
        case SB_LINEUP: ScrollTo(position_ - line); break;
        case SB_LINEDOWN: ScrollTo(position_ + line); break;
        case SB_PAGEUP: ScrollTo(position_ - static_cast<int>(info.nPage)); break;
        case SB_PAGEDOWN: ScrollTo(position_ + static_cast<int>(info.nPage)); break;
        case SB_THUMBTRACK:
        // nTrackPos holds the full 32-bit position; the message itself carries only 16 bits of it.
        case SB_THUMBPOSITION: ScrollTo(info.nTrackPos); break;
        case SB_TOP: ScrollTo(0); break;
        // This lies beyond the last position on purpose; the clamp brings it back to the end.
        case SB_BOTTOM: ScrollTo(ContentHeight()); break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      const int turn = GET_WHEEL_DELTA_WPARAM(wparam);
      if (wheelStep_ > 0) {
        ScrollTo(turn > 0 ? position_ - wheelStep_ : position_ + wheelStep_);
      } else {
        // Multiplying first keeps partial turns: with a line of 20, a full notch of 120 moves 60
        // pixels and a turn of 40 moves 20. A positive turn scrolls up.
        ScrollTo(position_ - turn * 3 * line / WHEEL_DELTA);
      }
      return 0;
    }
  }
  return Control::WndProc(msg, wparam, lparam);
}

}  // namespace zv::ui
