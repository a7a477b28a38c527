#pragma once
// A framed group with a caption; its children dock inside the frame.

#include "ui/win/Control.h"

namespace zv::ui {

struct GroupBoxArgs : ControlArgs {
  GroupBoxArgs() { tabStop = false; }
  // Space between the frame's outer edge and the children, at 96 DPI.
  Margins padding;
};

class GroupBox : public Control {
 public:
  bool Create(const GroupBoxArgs& args);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace zv::ui
