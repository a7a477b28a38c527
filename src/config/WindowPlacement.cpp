/*
 * Turns a window placement into the five-number text of the settings and back. Text that was read
 * goes through ParseGUIRectangle, and GUIRectangleFieldsToApply then judges each field by itself.
 * For saving, GUIRectangleToSave picks either the current rectangle or the one
 * RecordMaximizedRectangle left in TProgramState.
 */
#include "config/WindowPlacement.h"

#include "foundation/TextUtils.h"

namespace zv {

std::wstring FormatGUIRectangle(int32_t left, int32_t top, int32_t width, int32_t height, int32_t maximized) {
  return IntToStr(left) + L"," + IntToStr(top) + L"," + IntToStr(width) + L"," + IntToStr(height) + L"," +
         IntToStr(maximized);
}

void RecordMaximizedRectangle(TProgramState& state, int32_t left, int32_t top, int32_t width, int32_t height) {
  state.MaximizedRectangle = FormatGUIRectangle(left, top, width, height, 1);
}

TGUIRectangle ParseGUIRectangle(const std::wstring& text) {
  std::wstring rest = text;
  // Each call cuts one piece off the front of rest, so the calls below must stay in field order.
  // "10,20" gives Left 10, Top 20, Width and Height -1 and Maximized 0.
  auto nextField = [&rest]() { return rest.empty() ? -1 : ParseLeadingInteger(CutToken(rest, L",")); };
  TGUIRectangle rect;
  rect.Left = nextField();
  rect.Top = nextField();
  rect.Width = nextField();
  rect.Height = nextField();
  rect.Maximized = rest.empty() ? 0 : ParseLeadingInteger(rest);
  return rect;
}

TGUIRectangleUse GUIRectangleFieldsToApply(const TGUIRectangle& rect, int32_t minWidth, int32_t minHeight) {
  TGUIRectangleUse use;
  // "-5,10,800,600,0" applies Top but not Left; ending in 1, it applies both.
  use.Left = rect.Maximized != 0 || rect.Left >= 0;
  use.Top = rect.Maximized != 0 || rect.Top >= 0;
  use.Width = rect.Width >= minWidth;
  use.Height = rect.Height >= minHeight;
  use.Maximize = rect.Maximized == 1;
  return use;
}

std::wstring GUIRectangleToSave(const TWindowPlacement& placement, const TProgramState& state) {
  if (!placement.SavePosition) return {};
  if (!placement.Maximized)
    return FormatGUIRectangle(placement.Left, placement.Top, placement.Width, placement.Height, 0);
  // Maximized at start-up and never by the user since, nothing was recorded:
  // the value goes, so the next start takes the system's placement and
  // leaves the box unticked.
  return state.MaximizedRectangle;
}

}  // namespace zv
