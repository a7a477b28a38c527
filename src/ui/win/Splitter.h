#pragma once
// A bar docked beside another control that the user drags to resize it.
// The bar resizes the control named in its args (docked on the same side,
// created before the bar) and keeps both sides at their minimum sizes.

#include <functional>

#include "ui/win/Control.h"

namespace zv::ui {

struct SplitterArgs : ControlArgs {
  SplitterArgs() {
    tabStop = false;
    size = 4;
  }
  Control* target = nullptr;
  // Minimum sizes at 96 DPI of the target and of the space beyond the bar.
  int minTargetSize = 0;
  int minRestSize = 0;
  // Runs after a drag changed the target's size (device pixels).
  std::function<void(int newSize)> onMoved;
};

class Splitter : public Control {
 public:
  bool Create(const SplitterArgs& args);

  std::function<void(int newSize)> onMoved;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  bool Horizontal() const;  // a bar between a top or bottom control and the rest
  int MousePosition() const;  // along the drag axis, in the parent's client coordinates
  int ClampedSize(int wanted) const;

  Control* target_ = nullptr;
  int minTarget96_ = 0;
  int minRest96_ = 0;
  int dragStart_ = 0;
  int sizeAtStart_ = 0;
  bool dragging_ = false;
};

}  // namespace zv::ui
