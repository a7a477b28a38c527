#pragma once
// The Pre/PostActions viewer: one message box with every pre- and
// post-action line that applies to a node of the catalogue tree.

#include <windows.h>

#include "config/ZvTypeDefs.h"

namespace zv {

// Shows the text of BuildPrePostActionsText(main, category, preset) in a
// topmost box owned by `owner`, titled "Zarvo", with one OK button and no
// icon, also when the text is empty, and returns when the box is closed.
// Changes nothing. Giving the focus back to the catalogue tree afterwards
// is the caller's job.
void ShowActionsViewer(HWND owner, const TMainSettings& main, const TCategoryInfo* category,
                       const TPresetInfo* preset);

}  // namespace zv
