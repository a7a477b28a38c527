/*
 * Wraps the system's self-toggling check box: a click flips the mark before onClick runs, so
 * IsChecked already gives the new state there.
 */
#include "ui/win/CheckBox.h"

namespace zv::ui {

bool CheckBox::Create(const CheckBoxArgs& args) {
  onClick = args.onClick;
  if (!Control::Create(args, L"BUTTON", BS_AUTOCHECKBOX)) return false;
  // The mark lives in the system control, so the handle must exist first.
  SetChecked(args.checked);
  return true;
}

bool CheckBox::IsChecked() const { return SendMessageW(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
  SendMessageW(hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::OnCommand(UINT code) {
  if (code != BN_CLICKED) return false;
  if (onClick) onClick();
  return true;
}

}  // namespace zv::ui
