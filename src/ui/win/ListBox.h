#pragma once
// A list of texts where an item is chosen by clicking it, or by Enter or
// the space bar on the selected one; moving the selection chooses nothing.

#include <functional>
#include <string>

#include "ui/win/Control.h"

namespace zv::ui {

struct ListBoxArgs : ControlArgs {
  std::function<void(int index)> onItemChosen;
};

class ListBox : public Control {
 public:
  bool Create(const ListBoxArgs& args);

  int AddItem(const std::wstring& text);
  void RemoveItem(int index);
  int Count() const;
  std::wstring ItemText(int index) const;
  // Chooses the item as a click on it does.
  void Choose(int index);

  std::function<void(int index)> onItemChosen;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace zv::ui
