/*
 * Wraps the system's drop-down list, which holds the items and the selection; these methods send
 * it messages, and a user's choice comes back through OnCommand to onSelectionChanged.
 */
#include "ui/win/ComboBox.h"

namespace zv::ui {

bool ComboBox::Create(const ComboBoxArgs& args) {
  dropDownHeight96_ = args.dropDownHeight;
  onSelectionChanged = args.onSelectionChanged;
  DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL;
  if (args.sorted) style |= CBS_SORT;
  return Control::Create(args, L"COMBOBOX", style);
}

int ComboBox::AddItem(const std::wstring& text) {
  return static_cast<int>(SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void ComboBox::Clear() { SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0); }

int ComboBox::Count() const { return static_cast<int>(SendMessageW(hwnd(), CB_GETCOUNT, 0, 0)); }

std::wstring ComboBox::ItemText(int index) const {
  const LRESULT length = SendMessageW(hwnd(), CB_GETLBTEXTLEN, index, 0);
  // An index out of range gives CB_ERR (-1), which ends here as an empty string.
  if (length < 0) return {};
  // The copy writes a closing null too: "Red" has length 3, needs 4 characters and is cut back to
  // 3.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(hwnd(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

int ComboBox::SelectedIndex() const { return static_cast<int>(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0)); }

// Sends no CBN_SELCHANGE, so onSelectionChanged stays silent; -1 clears the selection.
void ComboBox::Select(int index) { SendMessageW(hwnd(), CB_SETCURSEL, index, 0); }

LRESULT ComboBox::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // The window's height is also the height of its open list; the layout
  // gives the closed box's height, so the list's is added.
  if (msg == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
    // At 144 DPI a list height of 200 scales to 300, so a 24-pixel box asks for 324. Moves without
    // a size change carry no height to correct.
    if (!(pos->flags & SWP_NOSIZE)) pos->cy += Scale(dropDownHeight96_);
  }
  return Control::WndProc(msg, wparam, lparam);
}

bool ComboBox::OnCommand(UINT code) {
  if (code != CBN_SELCHANGE) return false;
  if (onSelectionChanged) onSelectionChanged();
  return true;
}

}  // namespace zv::ui
