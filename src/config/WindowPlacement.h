#pragma once
// The main window's saved placement (the GUIRectangle setting): five decimal
// integers "Left,Top,Width,Height,Maximized". Plain values only, so the rules
// are tested without a window.

#include <cstdint>
#include <string>

#include "config/ZvTypeDefs.h"

namespace zv {

// Where the window is when the settings are saved, and the "Save position and
// size on exit" tick.
struct TWindowPlacement {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Maximized = false;
  bool SavePosition = false;
};

// "%d,%d,%d,%d,%d".
std::wstring FormatGUIRectangle(int32_t left, int32_t top, int32_t width, int32_t height, int32_t maximized);

// Run just before the window is maximized: remembers the placement it will be
// restored to, with Maximized = 1.
void RecordMaximizedRectangle(TProgramState& state, int32_t left, int32_t top, int32_t width, int32_t height);

// The four fields are the leading integers of the next ","-separated pieces,
// -1 once the text is used up; Maximized is the leading integer of the rest,
// or 0.
struct TGUIRectangle {
  int32_t Left = -1;
  int32_t Top = -1;
  int32_t Width = -1;
  int32_t Height = -1;
  int32_t Maximized = 0;
  bool operator==(const TGUIRectangle&) const = default;
};
TGUIRectangle ParseGUIRectangle(const std::wstring& text);

// Which parts of a parsed placement the window applies at start-up.
struct TGUIRectangleUse {
  bool Left = false;    // Maximized != 0 or Left >= 0
  bool Top = false;     // Maximized != 0 or Top >= 0
  bool Width = false;   // at least the minimum width
  bool Height = false;  // at least the minimum height
  bool Maximize = false;  // Maximized == 1
  bool operator==(const TGUIRectangleUse&) const = default;
};
TGUIRectangleUse GUIRectangleFieldsToApply(const TGUIRectangle& rect, int32_t minWidth, int32_t minHeight);

// The GUIRectangle value to save for `placement`, or an empty text when the
// key is to be deleted (the tick is off). A maximized window saves the
// placement recorded before it was last maximized by the user: none when it
// was maximized only by the placement read at start-up.
std::wstring GUIRectangleToSave(const TWindowPlacement& placement, const TProgramState& state);

}  // namespace zv
