#pragma once
// A plain container that docks its children, optionally with a background
// colour of its own (a system colour index, or a colour of its own).

#include "platform/win32/OwnedHandles.h"
#include "ui/win/Control.h"

namespace zv::ui {

struct PanelArgs : ControlArgs {
  PanelArgs() { tabStop = false; }
  int backgroundColour = COLOR_BTNFACE;
  // Painted instead of backgroundColour when set.
  COLORREF ownColour = CLR_INVALID;
  // Takes the parent's background instead of painting one.
  bool transparent = false;
  Margins padding;
};

class Panel : public Control {
 public:
  bool Create(const PanelArgs& args);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  HBRUSH ChildBackground() const override;

 private:
  HBRUSH Background() const;

  int backgroundColour_ = COLOR_BTNFACE;
  win::OwnedBrush ownBrush_;
  bool transparent_ = false;
};

}  // namespace zv::ui
