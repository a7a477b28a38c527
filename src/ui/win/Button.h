#pragma once
// A push button.

#include <functional>

#include "ui/win/Control.h"

namespace zv::ui {

struct ButtonArgs : ControlArgs {
  // A button that takes no focus leaves it where it was when clicked.
  bool takesFocus = true;
  std::function<void()> onClick;
};

class Button : public Control {
 public:
  bool Create(const ButtonArgs& args);
  // Clicks it as the user does: the click handler runs when it is enabled.
  void Click();

  std::function<void()> onClick;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool OnCommand(UINT code) override;

 private:
  bool takesFocus_ = true;
};

}  // namespace zv::ui
