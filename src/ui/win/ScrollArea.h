#pragma once
// A container that scrolls its top-docked children vertically when they
// are taller than it, with the scroll bar and the mouse wheel.

#include "ui/win/Control.h"

namespace zv::ui {

struct ScrollAreaArgs : ControlArgs {
  Margins padding;
  bool border = false;
};

class ScrollArea : public Control {
 public:
  bool Create(const ScrollAreaArgs& args);
  void ScrollTo(int position);
  int ScrollPosition() const { return position_; }
  // Pixels one wheel notch scrolls; 0 keeps the default of three lines.
  void SetWheelStep(int pixels) { wheelStep_ = pixels; }

  void LayoutChildren() override;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  RECT ChildArea() const override;

 private:
  int ContentHeight() const;
  int ViewHeight() const;

  int position_ = 0;
  int wheelStep_ = 0;
};

}  // namespace zv::ui
