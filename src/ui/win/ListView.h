#pragma once
// The system list view as a list of rows the caller paints: one column as
// wide as the view, rows of a height of the caller's choosing, one
// selected at a time. Each row keeps a text for the system (and tests).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "ui/win/Control.h"
// After windows.h, which Control.h brings.
#include <commctrl.h>

namespace zv::ui {

struct ListViewArgs : ControlArgs {
  bool border = true;
  int rowHeight = 0;  // at 96 DPI; 0: the system's
  // Paints row `index` into `rect` of `dc`; `selected` when it is the
  // selected row.
  std::function<void(HDC dc, int index, const RECT& rect, bool selected)> onPaintRow;
  std::function<void()> onSelectionChanged;
  // A key pressed in the list; true when it was used.
  std::function<bool(UINT vk)> onKeyDown;
  std::function<void()> onDoubleClick;
};

class ListView : public Control {
 public:
  bool Create(const ListViewArgs& args);

  void Clear();
  void AddRow(const std::wstring& text);
  int RowCount() const;
  // -1 selects nothing.
  void Select(int index);
  int Selected() const;
  std::wstring RowText(int index) const;
  RECT RowRect(int index) const;
  void SetRowHeight(int pixels96);
  void SetRedraw(bool on);

  std::function<void(HDC, int, const RECT&, bool)> onPaintRow;
  std::function<void()> onSelectionChanged;
  std::function<bool(UINT)> onKeyDown;
  std::function<void()> onDoubleClick;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool OnNotify(NMHDR* header, LRESULT* result) override;

 private:
  LRESULT CustomDraw(NMLVCUSTOMDRAW* draw);
  void FitColumn();

  struct ImageListDeleter {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
  };
  // A list of empty pictures as tall as a row: the one way to set the
  // height of a list view's rows.
  std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter> heightImages_;
  int rowHeight96_ = 0;
  int rowHeightDpi_ = 0;  // the DPI heightImages_ was made for
};

}  // namespace zv::ui
