#pragma once
// The system's progress bar.

#include "ui/win/Control.h"

namespace zv::ui {

struct ProgressBarArgs : ControlArgs {
  ProgressBarArgs() { tabStop = false; }
  int minimum = 0;
  int maximum = 100;
};

class ProgressBar : public Control {
 public:
  bool Create(const ProgressBarArgs& args);

  // The bar keeps the position within its range.
  void SetPosition(int position);
  int Position() const;
};

}  // namespace zv::ui
