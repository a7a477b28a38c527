#pragma once
// A static text on its parent's background.

#include "ui/win/Control.h"

namespace zv::ui {

struct LabelArgs : ControlArgs {
  LabelArgs() { tabStop = false; }
  bool centreVertically = false;
  // Makes the label as wide as its text (left or right docking).
  bool autoWidth = false;
};

class Label : public Control {
 public:
  bool Create(const LabelArgs& args);
  // Sets the text and, for an auto-width label, its width.
  void SetCaption(const std::wstring& text);
  // The height its text takes wrapped at `width` device pixels.
  int TextHeight(int width) const;

 private:
  void FitWidthToText();

  bool autoWidth_ = false;
};

}  // namespace zv::ui
