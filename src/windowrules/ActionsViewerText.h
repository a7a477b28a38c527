#pragma once
// The text of the Pre/PostActions viewer: every pre- and post-action line
// that applies to a node of the catalogue tree, grouped by where it comes
// from, in the order the groups run.

#include <cstddef>
#include <string>

#include "config/ZvTypeDefs.h"

namespace zv {

// Pre-actions run main, category, preset; post-actions preset, category,
// main. Each non-empty list gets a heading " > <origin>:" and its lines,
// each followed by CR LF. "[PreActions]" heads the pre part; the post part
// starts with an empty line and "[PostActions]". Empty lists are left out,
// so a node without any list gives empty text. `category` is the node's
// category (the free presets record for free presets), `preset` is null
// for a category node.
std::wstring BuildPrePostActionsText(const TMainSettings& main, const TCategoryInfo* category,
                                     const TPresetInfo* preset);

// What the viewer's message box shows of that text. A message box taller
// than the screen is drawn empty, so a long text keeps its first
// kViewerLines lines, each cut to kViewerLineWidth characters, and ends with
// "... and N more lines".
inline constexpr size_t kViewerLines = 30;
inline constexpr size_t kViewerLineWidth = 120;
std::wstring ViewerBoxText(const std::wstring& text);

}  // namespace zv
