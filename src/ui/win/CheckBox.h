/*
 * Declares a check box whose state stays in the system control; user clicks reach onClick through
 * OnCommand, while SetChecked does not call it.
 */
#pragma once
// A check box with its caption.

#include <functional>

#include "ui/win/Control.h"

namespace zv::ui {

struct CheckBoxArgs : ControlArgs {
  bool checked = false;
  std::function<void()> onClick;
};

class CheckBox : public Control {
 public:
  bool Create(const CheckBoxArgs& args);
  bool IsChecked() const;
  void SetChecked(bool checked);

  std::function<void()> onClick;

 protected:
  bool OnCommand(UINT code) override;
};

}  // namespace zv::ui
