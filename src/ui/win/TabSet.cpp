/*
 * Pairs tabs of the native control with panels by index: AddPage appends one of each, so tab i
 * belongs to pages_[i]. Both a user's choice, arriving as TCN_SELCHANGE, and a Select call end in
 * ShowOnly, which leaves at most one panel visible.
 */
#include "ui/win/TabSet.h"

#include <commctrl.h>

namespace zv::ui {

bool TabSet::Create(const TabSetArgs& args) {
  DWORD style = WS_CLIPCHILDREN;
  if (args.multiLine) style |= TCS_MULTILINE;
  if (!args.tabsTakeFocus) style |= TCS_FOCUSNEVER;
  onSelectionChanged = args.onSelectionChanged;
  return Control::Create(args, WC_TABCONTROLW, style, WS_EX_CONTROLPARENT);
}

Panel& TabSet::AddPage(const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  TabCtrl_InsertItem(hwnd(), PageCount(), &item);
  PanelArgs args;
  args.parent = this;
  args.dock = Dock::kFill;
  // Only the first page starts visible; later ones wait for a selection.
  args.visible = pages_.empty();
  pages_.push_back(std::make_unique<Panel>());
  pages_.back()->Create(args);
  LayoutChildren();
  return *pages_.back();
}

void TabSet::SetPageCaption(int index, const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(caption.c_str());
  TabCtrl_SetItem(hwnd(), index, &item);
  // New captions may change the number of tab rows.
  LayoutChildren();
}

std::wstring TabSet::PageCaption(int index) const {
  wchar_t buffer[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = 255;
  return TabCtrl_GetItem(hwnd(), index, &item) ? std::wstring(buffer) : std::wstring();
}

void TabSet::Select(int index) {
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the panels have to be switched here, and
  // onSelectionChanged stays silent.
  TabCtrl_SetCurSel(hwnd(), index);
  ShowOnly(index);
}

int TabSet::Selected() const { return TabCtrl_GetCurSel(hwnd()); }

void TabSet::ShowOnly(int index) {
  for (int i = 0; i < PageCount(); ++i) {
    if (i != index) Page(i).SetVisible(false);
  }
  // An index of -1, meaning no selected tab, leaves every page hidden.
  if (index >= 0 && index < PageCount()) Page(index).SetVisible(true);
}

bool TabSet::OnNotify(NMHDR* header, LRESULT*) {
  if (header->code != TCN_SELCHANGE) return false;
  ShowOnly(Selected());
  if (onSelectionChanged) onSelectionChanged(Selected());
  return true;
}

RECT TabSet::ChildArea() const {
  RECT area{};
  GetClientRect(hwnd(), &area);
  // FALSE converts the control's rectangle into the area left for pages, which shrinks as tab rows
  // are added.
  TabCtrl_AdjustRect(hwnd(), FALSE, &area);
  return area;
}

}  // namespace zv::ui
