#pragma once
// The system edit box.

#include <functional>

#include "ui/win/Control.h"

namespace zv::ui {

struct EditArgs : ControlArgs {
  bool multiLine = false;
  bool readOnly = false;
  // With readOnly: every typed key but Ctrl+C is dropped and collapses the
  // selection (the system's read-only edit keeps it).
  bool copyOnly = false;
  bool border = true;
  bool horizontalScroll = true;  // off: long lines wrap (multi-line)
  bool verticalScroll = false;
  bool digitsOnly = false;
  bool centred = false;
  // A system colour index for the background, or -1 for the system's choice.
  int backgroundColour = -1;
  std::function<void()> onChange;
  std::function<void()> onFocus;
  std::function<void()> onFocusLost;
};

class Edit : public Control {
 public:
  bool Create(const EditArgs& args);
  // The grey hint an empty box shows, also while it has the focus.
  void SetCueBanner(const std::wstring& text);

  std::function<void()> onChange;
  std::function<void()> onFocus;
  std::function<void()> onFocusLost;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool OnCommand(UINT code) override;
  HBRUSH OnControlColour(HDC dc) override;

 private:
  int backgroundColour_ = -1;
  bool copyOnly_ = false;
};

}  // namespace zv::ui
