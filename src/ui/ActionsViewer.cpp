/*
 * Turns the catalogue records into one text, reshapes it for a message box and shows that box
 * modally.
 */
#include "ui/ActionsViewer.h"

#include "windowrules/ActionsViewerText.h"

namespace zv {

void ShowActionsViewer(HWND owner, const TMainSettings& main, const TCategoryInfo* category,
                       const TPresetInfo* preset) {
  const std::wstring text = ViewerBoxText(BuildPrePostActionsText(main, category, preset));
  MessageBoxW(owner, text.c_str(), L"Zarvo", MB_OK | MB_TOPMOST);
}

}  // namespace zv
