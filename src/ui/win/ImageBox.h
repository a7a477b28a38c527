#pragma once
// A plain control that paints one bitmap at its own size from the top-left
// corner: no scaling, no centring; what does not fit is cut off.

#include "ui/win/Control.h"

namespace zv::ui {

struct ImageBoxArgs : ControlArgs {
  ImageBoxArgs() { tabStop = false; }
};

class ImageBox : public Control {
 public:
  bool Create(const ImageBoxArgs& args);

  // Takes a 32-bit bitmap with premultiplied alpha (or none) and repaints.
  void SetBitmap(win::OwnedBitmap bitmap, SIZE size);
  void ClearBitmap() { SetBitmap(win::OwnedBitmap(), SIZE{0, 0}); }
  HBITMAP Bitmap() const { return bitmap_.get(); }
  SIZE BitmapSize() const { return size_; }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  void Paint(HDC dc) const;

  win::OwnedBitmap bitmap_;
  SIZE size_{0, 0};
};

}  // namespace zv::ui
