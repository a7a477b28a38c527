#pragma once
// The base of every control of the window layer: one window procedure for
// all of them, messages routed to the object that owns the handle, and the
// docking layout of a control's children.
//
// Windows of our own classes get `this` through CreateWindowExW and bind it
// at WM_NCCREATE; system controls (buttons, tree views ...) are subclassed
// right after they are created. Either way WM_NOTIFY and WM_COMMAND that a
// child sends to its parent are handed back to the child's object, so each
// control handles its own notifications.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/OwnedHandles.h"

namespace zv::ui {

enum class Dock { kNone, kLeft, kTop, kRight, kBottom, kFill };

// Space kept free around a docked control, in pixels at 96 DPI.
struct Margins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The DPI of the system (of the primary screen when the program started).
int SystemDpi();
// The DPI `hwnd` is shown at: its monitor's where the system scales per
// monitor (Windows 10 1607 on), else the system's.
int WindowDpi(HWND hwnd);
// 96-DPI numbers scaled to the system's DPI.
int ScaleForDpi(int pixelsAt96);

struct FontArgs {
  std::wstring name = L"Microsoft Sans Serif";
  int height = 11;  // character height at 96 DPI
  BYTE charSet = DEFAULT_CHARSET;
  int weight = FW_NORMAL;
  // Where the named font is missing, the system picks a fixed-pitch one.
  bool fixedPitch = false;
};

// An owned font made from FontArgs at `dpi`.
win::OwnedFont MakeFont(const FontArgs& args, int dpi = SystemDpi());

// What every control's args struct has in common.
struct ControlArgs {
  class Control* parent = nullptr;
  Dock dock = Dock::kNone;
  // Width for left/right docking, height for top/bottom, at 96 DPI.
  int size = 0;
  Margins margins;
  bool visible = true;
  bool enabled = true;
  bool tabStop = true;
  std::wstring text;
};

// The args of a control docked in `parent`; `size` at 96 DPI, 0 keeps the
// args' own default.
template <typename Args>
Args DockedIn(class Control& parent, Dock dock, int size = 0) {
  Args args;
  args.parent = &parent;
  args.dock = dock;
  if (size > 0) args.size = size;
  return args;
}

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  HWND hwnd() const { return hwnd_.get(); }
  Control* parent() const { return parent_; }
  // The control object behind `hwnd`, or nullptr for windows not made here.
  static Control* FromHandle(HWND hwnd);

  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  void SetText(const std::wstring& text);
  std::wstring Text() const;
  // The font is not owned; children take their parent's at creation.
  void SetFont(HFONT font);
  HFONT Font() const { return font_; }
  // A font of the control's own, made again when its DPI changes; children
  // created after it take it.
  void SetOwnFont(const FontArgs& args);

  // The DPI the control is laid out at (its window's), and 96-DPI numbers
  // scaled to it.
  int Dpi() const { return dpi_; }
  int Scale(int pixelsAt96) const { return MulDiv(pixelsAt96, dpi_, 96); }
  // The window moved to a screen of another DPI: sizes, margins, padding
  // and own fonts of this control and every child follow, and fonts taken
  // from a parent are taken again. The caller lays the window out again.
  void ApplyDpi(int dpi);
  void Focus();

  // The mouse came over the control (once until it leaves again).
  std::function<void()> onMouseEnter;

  Dock DockSide() const { return dock_; }
  // Width or height along the docking side, in device pixels.
  int DockSize() const { return dockSize_; }
  void SetDockSize(int pixels);
  // Space kept free around this control, device pixels.
  const Margins& DockMargins() const { return margins_; }
  // Inner space kept free around the children, given at 96 DPI.
  void SetPadding(const Margins& pixels96);

  // Places the visible children by their docking; runs on every WM_SIZE.
  virtual void LayoutChildren();
  // LayoutChildren of this control and of every control below it.
  void LayoutAll();

 protected:
  Control() = default;

  // Creates the handle. `className` of a class registered with
  // RegisterWindowClass is routed from its first message; any other (system)
  // class is subclassed.
  bool Create(const ControlArgs& args, const wchar_t* className, DWORD style, DWORD exStyle = 0,
              HWND ownerOrParent = nullptr);

  // Registers a window class whose procedure is the layer's router.
  static const wchar_t* RegisterWindowClass(const wchar_t* name, UINT classStyle = CS_HREDRAW | CS_VREDRAW,
                                            HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

  // Every message of this control. Overrides handle theirs and pass the rest on.
  virtual LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam);
  // The class's own behaviour (DefWindowProcW or the system control's).
  LRESULT DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam);

  // A notification this control sent to its parent. True when handled.
  virtual bool OnNotify(NMHDR* header, LRESULT* result);
  virtual bool OnCommand(UINT code);
  // WM_CTLCOLOR* of this control: a brush for its background, or nullptr.
  virtual HBRUSH OnControlColour(HDC dc);
  // The brush static children (labels, check boxes) paint their background
  // with, or nullptr for the system's.
  virtual HBRUSH ChildBackground() const;
  // WM_COMMAND from a menu or accelerator of this window.
  virtual void OnMenuCommand(UINT id);

  // The part of the client area the children are docked in.
  virtual RECT ChildArea() const;
  const std::vector<Control*>& Children() const { return children_; }
  const Margins& Padding() const { return padding_; }

 private:
  friend class Router;
  LRESULT SystemProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) const;
  void Bind(HWND hwnd);
  void Unbind();
  LRESULT Dispatch(UINT msg, WPARAM wparam, LPARAM lparam);
  void TrackMouseEntry(UINT msg);
  void AddChild(Control* child);
  void RemoveChild(Control* child);
  void PlaceChild(Control* child, RECT& free) const;
  void ReplaceFont(HFONT from, HFONT to);

  win::OwnedWindow hwnd_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  HFONT font_ = nullptr;
  win::OwnedFont ownFont_;
  FontArgs ownFontArgs_;
  int dpi_ = 96;
  Dock dock_ = Dock::kNone;
  int dockSize_ = 0;
  Margins margins_;  // device pixels
  Margins padding_;  // device pixels
  WNDPROC systemProc_ = nullptr;  // a system control's own procedure
  bool mouseInside_ = false;
};

}  // namespace zv::ui
