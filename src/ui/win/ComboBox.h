/*
 * Declares a pick-only list addressed by item index, with items and selection kept in the system
 * control.
 */
#pragma once
// A drop-down list that cannot be typed into.

#include <functional>

#include "ui/win/Control.h"

namespace zv::ui {

struct ComboBoxArgs : ControlArgs {
  bool sorted = false;
  int dropDownHeight = 200;  // at 96 DPI
  std::function<void()> onSelectionChanged;
};

class ComboBox : public Control {
 public:
  bool Create(const ComboBoxArgs& args);

  // Returns the item's position; in a sorted list a later AddItem may shift it, so don't store it.
  int AddItem(const std::wstring& text);
  void Clear();
  int Count() const;
  std::wstring ItemText(int index) const;
  int SelectedIndex() const;  // -1: none
  void Select(int index);

  std::function<void()> onSelectionChanged;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool OnCommand(UINT code) override;

 private:
  // Kept unscaled, so each resize uses the current DPI.
  int dropDownHeight96_ = 0;
};

}  // namespace zv::ui
