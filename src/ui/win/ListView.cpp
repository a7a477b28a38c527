/*
 * Runs a system list view in report mode with one headerless column and lets the caller paint the
 * rows. The control holds the rows, their texts and the selection; this class keeps the callbacks
 * and the row height. Painting comes in through OnNotify and CustomDraw, which calls onPaintRow
 * for each row drawn. WndProc refits the column, and if needed the row height, after a resize.
 */
#include "ui/win/ListView.h"

namespace zv::ui {

bool ListView::Create(const ListViewArgs& args) {
  onPaintRow = args.onPaintRow;
  onSelectionChanged = args.onSelectionChanged;
  onKeyDown = args.onKeyDown;
  onDoubleClick = args.onDoubleClick;
  const DWORD style = LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  if (!Control::Create(args, WC_LISTVIEWW, style, args.border ? WS_EX_CLIENTEDGE : 0)) return false;
  ListView_SetExtendedListViewStyle(hwnd(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // Report mode shows rows only through a column, so one is inserted; its width stays 0 until
  // FitColumn sets it.
  ListView_InsertColumn(hwnd(), 0, &column);
  if (args.rowHeight > 0) SetRowHeight(args.rowHeight);
  FitColumn();
  return true;
}

void ListView::Clear() { ListView_DeleteAllItems(hwnd()); }

void ListView::AddRow(const std::wstring& text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount();
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ListView_InsertItem(hwnd(), &item);
}

int ListView::RowCount() const { return ListView_GetItemCount(hwnd()); }

void ListView::Select(int index) {
  // Index -1 addresses every row, so the old selection goes before the range check and Select(-1)
  // just clears it.
  ListView_SetItemState(hwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (index < 0 || index >= RowCount()) return;
  ListView_SetItemState(hwnd(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(hwnd(), index, FALSE);
}

int ListView::Selected() const { return ListView_GetNextItem(hwnd(), -1, LVNI_SELECTED); }

std::wstring ListView::RowText(int index) const {
  wchar_t buffer[1024] = {};
  // The buffer bounds the result: a text longer than 1,023 characters comes back cut.
  ListView_GetItemText(hwnd(), index, 0, buffer, static_cast<int>(std::size(buffer)));
  return buffer;
}

RECT ListView::RowRect(int index) const {
  RECT r{};
  ListView_GetItemRect(hwnd(), index, &r, LVIR_BOUNDS);
  return r;
}

void ListView::SetRowHeight(int pixels96) {
  rowHeight96_ = pixels96;
  rowHeightDpi_ = Dpi();
  heightImages_.reset(ImageList_Create(1, Scale(pixels96), ILC_COLOR24, 1, 0));
  ListView_SetImageList(hwnd(), heightImages_.get(), LVSIL_SMALL);
}

void ListView::SetRedraw(bool on) {
  SendMessageW(hwnd(), WM_SETREDRAW, on, 0);
  if (on) InvalidateRect(hwnd(), nullptr, TRUE);
}

void ListView::FitColumn() {
  RECT r{};
  GetClientRect(hwnd(), &r);
  ListView_SetColumnWidth(hwnd(), 0, r.right - r.left);
}

LRESULT ListView::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = Control::WndProc(msg, wparam, lparam);
  // The column follows the width, so rows are never wider than the view;
  // the rows' height follows a change of DPI, which resizes every control.
  if (msg == WM_SIZE) {
    // A height set at 96 DPI is rebuilt when a resize finds Dpi() at 144; SetRowHeight then
    // records 144, so further resizes skip this.
    if (rowHeight96_ > 0 && rowHeightDpi_ != Dpi()) SetRowHeight(rowHeight96_);
    FitColumn();
  }
  return result;
}

LRESULT ListView::CustomDraw(NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    // Without this answer to the first stage, no draw notifications for the single rows would
    // follow.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const int index = static_cast<int>(draw->nmcd.dwItemSpec);
      if (!onPaintRow) return CDRF_DODEFAULT;
      // The control is asked because CDIS_SELECTED in the draw data is not reliable with
      // LVS_SHOWSELALWAYS.
      const bool selected = ListView_GetItemState(hwnd(), index, LVIS_SELECTED) != 0;
      onPaintRow(draw->nmcd.hdc, index, RowRect(index), selected);
      return CDRF_SKIPDEFAULT;
    }
  }
  return CDRF_DODEFAULT;
}

bool ListView::OnNotify(NMHDR* header, LRESULT* result) {
  switch (header->code) {
    case NM_CUSTOMDRAW: *result = CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header)); return true;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // Moving the selection from row 2 to row 5 reports a change for both rows; only row 5, newly
      // selected, passes. Clearing the selection or moving just the focus calls nothing.
      if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) &&
          (change->uNewState & LVIS_SELECTED) && onSelectionChanged)
        onSelectionChanged();
      return true;
    }
    case LVN_KEYDOWN: {
      const auto* key = reinterpret_cast<NMLVKEYDOWN*>(header);
      if (onKeyDown) onKeyDown(key->wVKey);
      return true;
    }
    case NM_DBLCLK:
      // This also comes for a double click beside the rows, so a callback needs to check
      // Selected() for -1.
      if (onDoubleClick) onDoubleClick();
      return true;
  }
  return false;
}

}  // namespace zv::ui
