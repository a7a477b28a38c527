/*
 * Wraps the system progress bar: Create sets the range, and the position lives in the control, not
 * in this class.
 */
#include "ui/win/ProgressBar.h"

#include <commctrl.h>

namespace zv::ui {

bool ProgressBar::Create(const ProgressBarArgs& args) {
  if (!Control::Create(args, PROGRESS_CLASSW, 0)) return false;
  // This message takes each limit as 32 bits, where PBM_SETRANGE packs both into 16 bits each.
  SendMessageW(hwnd(), PBM_SETRANGE32, static_cast<WPARAM>(args.minimum), static_cast<LPARAM>(args.maximum));
  return true;
}

void ProgressBar::SetPosition(int position) { SendMessageW(hwnd(), PBM_SETPOS, static_cast<WPARAM>(position), 0); }

int ProgressBar::Position() const { return static_cast<int>(SendMessageW(hwnd(), PBM_GETPOS, 0, 0)); }

}  // namespace zv::ui
