#pragma once
// The system tree view. Each node carries a pointer-sized value the caller
// gives it; the tree does not own what it points to.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "ui/win/Control.h"
// After windows.h, which Control.h brings.
#include <commctrl.h>

namespace zv::ui {

struct TreeViewArgs : ControlArgs {
  bool border = false;
  bool fullRowSelect = true;
  bool linesAtRoot = false;
  bool buttons = false;
  bool showSelectionAlways = true;
  bool dragAndDrop = false;
  // A right click selects the node under it before the context menu opens.
  bool rightClickSelects = true;
  int indent = 0;  // 0: the system's; else at 96 DPI
  // Room before every node's text for a check mark that SetMarked shows.
  bool marks = false;
  // The system tree selects its first node when it gets the focus with no
  // selection; off, a tree without a selection keeps none.
  bool selectOnFocus = false;
  std::function<void()> onSelectionChanged;
  std::function<void()> onDoubleClick;
  // Every button release, in the tree's client coordinates.
  std::function<void(POINT)> onMouseUp;
  // WM_CONTEXTMENU: screen position, or (-1, -1) from the keyboard.
  std::function<void(POINT)> onContextMenu;
  // A typed character, before the tree's own search by typing; true
  // consumes it.
  std::function<bool(wchar_t)> onChar;
};

class TreeView : public Control {
 public:
  bool Create(const TreeViewArgs& args);

  // `after`: the sibling the node follows, or TVI_FIRST / TVI_LAST.
  HTREEITEM AddNode(HTREEITEM parent, const std::wstring& text, LPARAM data, bool bold = false,
                    HTREEITEM after = TVI_LAST);
  // The node and all below it.
  void Remove(HTREEITEM node);
  void Clear();
  void SetIndent(int pixels96);
  // Scrolled into view; nullptr selects nothing.
  void Select(HTREEITEM node);
  HTREEITEM Selected() const;
  void Expand(HTREEITEM node);
  // Nothing happens to a collapsed node.
  void Collapse(HTREEITEM node);
  // Expands the nodes in their order from a timer, a slice of about 10 ms
  // at a time, so that a change which opens thousands of rows answers the
  // user first (Wine measures each row's text as it shows). A later call
  // or Clear replaces what is left; removed nodes drop out.
  void ExpandLater(std::vector<HTREEITEM> nodes);
  bool ExpansionPending() const { return !laterExpansions_.empty(); }
  bool IsExpanded(HTREEITEM node) const;
  bool IsBold(HTREEITEM node) const;
  LPARAM Data(HTREEITEM node) const;
  std::wstring NodeText(HTREEITEM node) const;
  HTREEITEM FirstRoot() const;
  HTREEITEM FirstChild(HTREEITEM node) const;
  HTREEITEM NextSibling(HTREEITEM node) const;
  HTREEITEM Parent(HTREEITEM node) const;
  HTREEITEM NodeAt(POINT client) const;
  // The node's rectangle (text part), client coordinates.
  RECT NodeRect(HTREEITEM node) const;
  // Whether the node's row shows whole in the tree.
  bool RowInView(HTREEITEM node) const;
  // Scrolls the first node to the top row.
  void ScrollToTop();
  // How many rows the tree's height shows.
  size_t VisibleRows() const;
  // WM_SETREDRAW: off while the tree is filled, on again afterwards.
  void SetRedraw(bool on);
  // A check mark before a node's text (its state image); needs `marks`.
  void SetMarked(HTREEITEM node, bool marked);
  bool IsMarked(HTREEITEM node) const;
  // A node shown as a note: grey text, never selected (nullptr: none).
  void SetGreyNode(HTREEITEM node) { greyNode_ = node; }
  HTREEITEM GreyNode() const { return greyNode_; }

  std::function<void()> onSelectionChanged;
  std::function<void()> onDoubleClick;
  std::function<void(POINT)> onMouseUp;
  std::function<void(POINT)> onContextMenu;
  std::function<bool(wchar_t)> onChar;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool OnNotify(NMHDR* header, LRESULT* result) override;

 private:
  UINT ItemState(HTREEITEM node, UINT mask) const;
  void NotifyMouseUp(POINT client);
  LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw) const;
  void ExpandSlice();
  void KeepRowAt(HTREEITEM node, LONG top);

  struct ImageListDeleter {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
  };
  std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter> markImages_;
  bool rightClickSelects_ = true;
  bool selectOnFocus_ = false;
  bool gettingFocus_ = false;
  HTREEITEM greyNode_ = nullptr;
  std::vector<HTREEITEM> laterExpansions_;
  bool drawingOff_ = false;
};

}  // namespace zv::ui
