/*
 * Owns one bitmap and blends it onto the control's top-left corner; SetBitmap swaps bitmap and
 * size together and asks for a repaint.
 */
#include "ui/win/ImageBox.h"

namespace zv::ui {

bool ImageBox::Create(const ImageBoxArgs& args) {
  static const wchar_t* const kClass = RegisterWindowClass(L"ZarvoImageBox");
  return Control::Create(args, kClass, 0);
}

void ImageBox::SetBitmap(win::OwnedBitmap bitmap, SIZE size) {
  bitmap_ = std::move(bitmap);
  size_ = bitmap_ ? size : SIZE{0, 0};
  // TRUE erases the background first, so a smaller or empty picture leaves nothing of the last
  // one.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT ImageBox::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    Paint(dc);
    EndPaint(hwnd(), &ps);
    return 0;
  }
  return Control::WndProc(msg, wparam, lparam);
}

void ImageBox::Paint(HDC dc) const {
  if (!bitmap_) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap_.get());
  // Transparent parts of a picture show the background painted below it.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, 0, 0, size_.cx, size_.cy, source, 0, 0, size_.cx, size_.cy, blend);
  // bitmap_ still owns the bitmap, so it is taken out of the DC before the DC is deleted.
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace zv::ui
