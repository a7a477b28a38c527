#include "ui/win/TreeView.h"

#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace zv::ui {

namespace {

// Above the ids the system tree uses for its own timers.
constexpr UINT_PTR kExpandTimer = 0x5A56;
constexpr auto kExpandSlice = std::chrono::milliseconds(10);

// State image 0 means none, so the list holds an empty picture first and
// the check mark second.
HIMAGELIST MakeMarkImages(int size) {
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  const COLORREF background = RGB(255, 0, 255);
  const win::OwnedBrush fill(CreateSolidBrush(background));
  const RECT all{0, 0, size, size};
  for (const bool check : {false, true}) {
    const win::OwnedBitmap picture(CreateCompatibleBitmap(screen, size, size));
    HGDIOBJ oldBitmap = SelectObject(dc, picture.get());
    FillRect(dc, &all, fill.get());
    if (check) {
      const win::Owned<win::traits::Gdi<HPEN>> pen(CreatePen(PS_SOLID, std::max(2, size / 8), RGB(0, 128, 0)));
      HGDIOBJ oldPen = SelectObject(dc, pen.get());
      const POINT line[] = {{size * 3 / 16, size * 8 / 16}, {size * 6 / 16, size * 12 / 16},
                            {size * 13 / 16, size * 4 / 16}};
      Polyline(dc, line, 3);
      SelectObject(dc, oldPen);
    }
    SelectObject(dc, oldBitmap);
    ImageList_AddMasked(list, picture.get(), background);
  }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return list;
}

}  // namespace

bool TreeView::Create(const TreeViewArgs& args) {
  DWORD style = TVS_DISABLEDRAGDROP * !args.dragAndDrop;
  if (args.fullRowSelect) style |= TVS_FULLROWSELECT;
  if (args.linesAtRoot) style |= TVS_LINESATROOT;
  if (args.buttons) style |= TVS_HASBUTTONS;
  if (args.showSelectionAlways) style |= TVS_SHOWSELALWAYS;
  rightClickSelects_ = args.rightClickSelects;
  selectOnFocus_ = args.selectOnFocus;
  onSelectionChanged = args.onSelectionChanged;
  onDoubleClick = args.onDoubleClick;
  onMouseUp = args.onMouseUp;
  onContextMenu = args.onContextMenu;
  onChar = args.onChar;
  if (!Control::Create(args, WC_TREEVIEWW, style, args.border ? WS_EX_CLIENTEDGE : 0)) return false;
  if (args.indent > 0) SetIndent(args.indent);
  if (args.marks) {
    markImages_.reset(MakeMarkImages(Scale(16)));
    TreeView_SetImageList(hwnd(), markImages_.get(), TVSIL_STATE);
  }
  return true;
}

HTREEITEM TreeView::AddNode(HTREEITEM parent, const std::wstring& text, LPARAM data, bool bold, HTREEITEM after) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.lParam = data;
  insert.item.state = bold ? TVIS_BOLD : 0;
  insert.item.stateMask = TVIS_BOLD;
  return TreeView_InsertItem(hwnd(), &insert);
}

void TreeView::Remove(HTREEITEM node) {
  if (node) TreeView_DeleteItem(hwnd(), node);
}

void TreeView::Clear() {
  ExpandLater({});
  TreeView_DeleteAllItems(hwnd());
}

void TreeView::ScrollToTop() {
  if (HTREEITEM first = FirstRoot()) TreeView_EnsureVisible(hwnd(), first);
}

size_t TreeView::VisibleRows() const { return TreeView_GetVisibleCount(hwnd()); }

void TreeView::SetIndent(int pixels96) { TreeView_SetIndent(hwnd(), Scale(pixels96)); }

void TreeView::Select(HTREEITEM node) {
  TreeView_SelectItem(hwnd(), node);
  // Also when it was selected already, where Wine's tree does nothing.
  if (node) TreeView_EnsureVisible(hwnd(), node);
}

HTREEITEM TreeView::Selected() const { return TreeView_GetSelection(hwnd()); }

void TreeView::Expand(HTREEITEM node) { TreeView_Expand(hwnd(), node, TVE_EXPAND); }

void TreeView::Collapse(HTREEITEM node) { TreeView_Expand(hwnd(), node, TVE_COLLAPSE); }

void TreeView::ExpandLater(std::vector<HTREEITEM> nodes) {
  laterExpansions_ = std::move(nodes);
  if (laterExpansions_.empty()) {
    KillTimer(hwnd(), kExpandTimer);
  } else {
    SetTimer(hwnd(), kExpandTimer, USER_TIMER_MINIMUM, nullptr);
  }
}

void TreeView::ExpandSlice() {
  const auto end = std::chrono::steady_clock::now() + kExpandSlice;
  // Wine's tree scrolls to show what a node opens, and what opens above a
  // row pushes it down: the row the user looks at (the selection while it
  // shows, else the top one) stays where it was.
  HTREEITEM anchor = Selected();
  if (!anchor || !RowInView(anchor)) anchor = TreeView_GetFirstVisible(hwnd());
  const LONG anchorTop = anchor ? NodeRect(anchor).top : 0;
  SetRedraw(false);
  // Taken off first: the tree's notices may replace what is pending.
  while (!laterExpansions_.empty()) {
    HTREEITEM node = laterExpansions_.front();
    laterExpansions_.erase(laterExpansions_.begin());
    Expand(node);
    if (std::chrono::steady_clock::now() >= end) break;
  }
  SetRedraw(true);
  if (anchor) KeepRowAt(anchor, anchorTop);
  if (laterExpansions_.empty()) KillTimer(hwnd(), kExpandTimer);
}

bool TreeView::RowInView(HTREEITEM node) const {
  RECT client{};
  GetClientRect(hwnd(), &client);
  const RECT row = NodeRect(node);
  return row.bottom > row.top && row.top >= 0 && row.bottom <= client.bottom;
}

// Scrolls by whole rows until the node's row is back at `top`.
void TreeView::KeepRowAt(HTREEITEM node, LONG top) {
  const int height = TreeView_GetItemHeight(hwnd());
  const LONG rows = height > 0 ? (NodeRect(node).top - top) / height : 0;
  if (rows == 0) return;
  const int position = std::max(0L, GetScrollPos(hwnd(), SB_VERT) + rows);
  SendMessageW(hwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
}

UINT TreeView::ItemState(HTREEITEM node, UINT mask) const {
  return node ? TreeView_GetItemState(hwnd(), node, mask) & mask : 0;
}

bool TreeView::IsExpanded(HTREEITEM node) const { return ItemState(node, TVIS_EXPANDED) != 0; }

bool TreeView::IsBold(HTREEITEM node) const { return ItemState(node, TVIS_BOLD) != 0; }

LPARAM TreeView::Data(HTREEITEM node) const {
  TVITEMW item{};
  item.mask = TVIF_PARAM | TVIF_HANDLE;
  item.hItem = node;
  return node && TreeView_GetItem(hwnd(), &item) ? item.lParam : 0;
}

std::wstring TreeView::NodeText(HTREEITEM node) const {
  if (!node) return {};
  wchar_t buffer[1024] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_HANDLE;
  item.hItem = node;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(std::size(buffer));
  return TreeView_GetItem(hwnd(), &item) ? std::wstring(buffer) : std::wstring();
}

HTREEITEM TreeView::FirstRoot() const { return TreeView_GetRoot(hwnd()); }

HTREEITEM TreeView::FirstChild(HTREEITEM node) const { return TreeView_GetChild(hwnd(), node); }

HTREEITEM TreeView::NextSibling(HTREEITEM node) const { return TreeView_GetNextSibling(hwnd(), node); }

HTREEITEM TreeView::Parent(HTREEITEM node) const { return TreeView_GetParent(hwnd(), node); }

HTREEITEM TreeView::NodeAt(POINT client) const {
  TVHITTESTINFO hit{};
  hit.pt = client;
  HTREEITEM node = TreeView_HitTest(hwnd(), &hit);
  return (hit.flags & TVHT_ONITEM) || (hit.flags & TVHT_ONITEMRIGHT) || (hit.flags & TVHT_ONITEMINDENT) ? node
                                                                                                      : nullptr;
}

RECT TreeView::NodeRect(HTREEITEM node) const {
  RECT r{};
  TreeView_GetItemRect(hwnd(), node, &r, TRUE);
  return r;
}

// The tree's own WM_SETREDRAW stops its painting, not its scrolling: under
// Wine every node expanded or removed meanwhile still scrolled the window's
// pixels. The window's own WM_SETREDRAW (DefWindowProc's) takes it out of
// drawing altogether while it is off.
void TreeView::SetRedraw(bool on) {
  if (on) {
    // The window first: the tree's own sets its scroll bars, which are
    // drawn only when the window is.
    if (std::exchange(drawingOff_, false)) DefWindowProcW(hwnd(), WM_SETREDRAW, TRUE, 0);
    SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
    return;
  }
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  // A tree hidden on its own stays hidden when drawing is on again.
  if (!drawingOff_ && (GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE)) {
    DefWindowProcW(hwnd(), WM_SETREDRAW, FALSE, 0);
    drawingOff_ = true;
  }
}

void TreeView::SetMarked(HTREEITEM node, bool marked) {
  if (!node || !markImages_) return;
  TreeView_SetItemState(hwnd(), node, INDEXTOSTATEIMAGEMASK(marked ? 1 : 0), TVIS_STATEIMAGEMASK);
}

bool TreeView::IsMarked(HTREEITEM node) const { return ItemState(node, TVIS_STATEIMAGEMASK) != 0; }

LRESULT TreeView::OnCustomDraw(NMTVCUSTOMDRAW* draw) const {
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
      reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec) == greyNode_) {
    draw->clrText = GetSysColor(COLOR_GRAYTEXT);
  }
  return CDRF_DODEFAULT;
}

void TreeView::NotifyMouseUp(POINT client) {
  if (onMouseUp) onMouseUp(client);
}

LRESULT TreeView::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      NotifyMouseUp(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      break;
    case WM_RBUTTONDOWN:
      if (rightClickSelects_) {
        if (HTREEITEM node = NodeAt(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)})) Select(node);
      }
      break;
    case WM_SETFOCUS: {
      gettingFocus_ = true;
      const LRESULT result = Control::WndProc(msg, wparam, lparam);
      gettingFocus_ = false;
      return result;
    }
    case WM_TIMER:
      if (wparam == kExpandTimer) {
        ExpandSlice();
        return 0;
      }
      break;
    case WM_CHAR:
      if (onChar && onChar(static_cast<wchar_t>(wparam))) return 0;
      break;
    case WM_CONTEXTMENU:
      if (onContextMenu) {
        onContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
      }
      break;
  }
  return Control::WndProc(msg, wparam, lparam);
}

bool TreeView::OnNotify(NMHDR* header, LRESULT* result) {
  switch (header->code) {
    case TVN_SELCHANGINGW: {
      const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
      if ((gettingFocus_ && !selectOnFocus_ && !change->itemOld.hItem) ||
          (greyNode_ && change->itemNew.hItem == greyNode_)) {
        *result = TRUE;  // refused
        return true;
      }
      return false;
    }
    case TVN_SELCHANGEDW:
      if (onSelectionChanged) onSelectionChanged();
      return true;
    case TVN_DELETEITEMW: {
      HTREEITEM node = reinterpret_cast<NMTREEVIEWW*>(header)->itemOld.hItem;
      if (node == greyNode_) greyNode_ = nullptr;
      if (!laterExpansions_.empty()) std::erase(laterExpansions_, node);
      return false;
    }
    case NM_CUSTOMDRAW:
      if (!greyNode_) return false;
      *result = OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(header));
      return true;
    case NM_DBLCLK:
      if (onDoubleClick) onDoubleClick();
      *result = 0;  // the tree's own expand or collapse stays
      return false;
    case NM_RCLICK: {
      // The tree follows a right click in a loop of its own and reports it
      // only here, after the release: the cursor is where it was released.
      POINT p{};
      GetCursorPos(&p);
      POINT client = p;
      ScreenToClient(hwnd(), &client);
      NotifyMouseUp(client);
      SendMessageW(hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd()), MAKELPARAM(p.x, p.y));
      *result = 1;
      return true;
    }
  }
  return false;
}

}  // namespace zv::ui
