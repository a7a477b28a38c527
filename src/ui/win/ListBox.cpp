/*
 * Wraps the system list box and reports chosen items through onItemChosen. A mouse release and the
 * Enter and Space keys both end in Choose, which drops indexes outside the list, so the callback
 * sees only existing items. AddItem also widens the horizontal scroll range when a text needs it.
 */
#include "ui/win/ListBox.h"

namespace zv::ui {

bool ListBox::Create(const ListBoxArgs& args) {
  onItemChosen = args.onItemChosen;
  return Control::Create(args, L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL,
                         WS_EX_CLIENTEDGE);
}

int ListBox::AddItem(const std::wstring& text) {
  const auto index = static_cast<int>(SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  // The widest item sets how far the list scrolls sideways.
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, Font() ? Font() : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  const auto extent = static_cast<LONG>(SendMessageW(hwnd(), LB_GETHORIZONTALEXTENT, 0, 0));
  // With Scale(8) giving 8, a 200-pixel text raises an extent of 0 to 208; a later 150-pixel text
  // needs 158 and changes nothing.
  if (size.cx + Scale(8) > extent) SendMessageW(hwnd(), LB_SETHORIZONTALEXTENT, size.cx + Scale(8), 0);
  return index;
}

void ListBox::RemoveItem(int index) { SendMessageW(hwnd(), LB_DELETESTRING, index, 0); }

int ListBox::Count() const { return static_cast<int>(SendMessageW(hwnd(), LB_GETCOUNT, 0, 0)); }

std::wstring ListBox::ItemText(int index) const {
  const LRESULT length = SendMessageW(hwnd(), LB_GETTEXTLEN, index, 0);
  if (length < 0) return {};
  // LB_GETTEXT also writes a terminator, so there is room for one more character, cut off again
  // below.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void ListBox::Choose(int index) {
  if (index >= 0 && index < Count() && onItemChosen) onItemChosen(index);
}

LRESULT ListBox::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONUP) {
    // The list box finishes its own click handling first, so its selection is settled when the
    // callback runs.
    const LRESULT result = Control::WndProc(msg, wparam, lparam);
    const auto hit = static_cast<DWORD>(SendMessageW(hwnd(), LB_ITEMFROMPOINT, 0, lparam));
    if (HIWORD(hit) == 0) Choose(LOWORD(hit));
    return result;
  }
  if (msg == WM_KEYDOWN && (wparam == VK_RETURN || wparam == VK_SPACE)) {
    // Without a selection LB_GETCURSEL gives -1, which Choose ignores.
    Choose(static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0)));
    return 0;
  }
  return Control::WndProc(msg, wparam, lparam);
}

}  // namespace zv::ui
