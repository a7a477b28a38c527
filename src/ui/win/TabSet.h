#pragma once
// The system tab control with one page (a panel) per tab. Pages are
// children of the tab control and fill the area below the tabs.

#include <functional>
#include <memory>
#include <vector>

#include "ui/win/Panel.h"

namespace zv::ui {

struct TabSetArgs : ControlArgs {
  TabSetArgs() { tabStop = false; }
  bool multiLine = true;      // several rows of tabs when they do not fit
  bool tabsTakeFocus = false;
  // The user chose another page (not run for Select).
  std::function<void(int index)> onSelectionChanged;
};

class TabSet : public Control {
 public:
  bool Create(const TabSetArgs& args);

  Panel& AddPage(const std::wstring& caption);
  Panel& Page(int index) { return *pages_[static_cast<size_t>(index)]; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  void SetPageCaption(int index, const std::wstring& caption);
  std::wstring PageCaption(int index) const;
  // Shows page `index` as if chosen, without running onSelectionChanged.
  void Select(int index);
  int Selected() const;

  std::function<void(int index)> onSelectionChanged;

 protected:
  bool OnNotify(NMHDR* header, LRESULT* result) override;
  RECT ChildArea() const override;

 private:
  void ShowOnly(int index);

  std::vector<std::unique_ptr<Panel>> pages_;
};

}  // namespace zv::ui
