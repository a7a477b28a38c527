#include "ui/win/Control.h"

#include <commctrl.h>

#include <unordered_map>

namespace zv::ui {

namespace {

// Every message finds its control here. A window property would do, but
// Wine keeps properties in its server: a round trip per message, which a
// tree of thousands of items pays once per item notice. A window's
// messages always come on the thread that made it, so each thread keeps
// its own table.
std::unordered_map<HWND, Control*>& ControlsOfThisThread() {
  thread_local std::unordered_map<HWND, Control*> controls;
  return controls;
}

// GetDpiForWindow is missing before Windows 10 1607: looked up once.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

GetDpiForWindowFunction DpiForWindow() {
  static const auto function = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

Margins ScaleMargins(const Margins& m, int to, int from) {
  return {MulDiv(m.left, to, from), MulDiv(m.top, to, from), MulDiv(m.right, to, from), MulDiv(m.bottom, to, from)};
}

void EnsureCommonControls() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES |
                                                ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&init) != 0;
  }();
  (void)done;
}

}  // namespace

int SystemDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int WindowDpi(HWND hwnd) {
  const UINT dpi = DpiForWindow() && hwnd ? DpiForWindow()(hwnd) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int ScaleForDpi(int pixelsAt96) { return MulDiv(pixelsAt96, SystemDpi(), 96); }

win::OwnedFont MakeFont(const FontArgs& args, int dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(args.height, dpi, 96);
  lf.lfWeight = args.weight;
  lf.lfCharSet = args.charSet;
  lf.lfQuality = DEFAULT_QUALITY;
  if (args.fixedPitch) lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynW(lf.lfFaceName, args.name.c_str(), LF_FACESIZE);
  return win::OwnedFont(CreateFontIndirectW(&lf));
}

// The one entry of every message: our own classes and subclassed system
// controls both end in Control::Dispatch. No exception leaves it.
class Router {
 public:
  static LRESULT CALLBACK ClassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      static_cast<Control*>(create->lpCreateParams)->Bind(hwnd);
    }
    Control* control = Control::FromHandle(hwnd);
    if (!control) return DefWindowProcW(hwnd, msg, wparam, lparam);
    return Guarded(control, hwnd, msg, wparam, lparam);
  }

  // A system control's messages, before its own procedure has them.
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    Control* control = Control::FromHandle(hwnd);
    if (!control) {
      const auto own = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC));
      return CallWindowProcW(own, hwnd, msg, wparam, lparam);
    }
    return Guarded(control, hwnd, msg, wparam, lparam);
  }

 private:
  static LRESULT Guarded(Control* control, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    try {
      return control->Dispatch(msg, wparam, lparam);
    } catch (...) {
      // A failed handler leaves the message to the system rather than
      // unwinding through foreign frames.
      return control->SystemProc(hwnd, msg, wparam, lparam);
    }
  }
};

Control::~Control() {
  for (Control* child : children_) child->parent_ = nullptr;
  if (parent_) parent_->RemoveChild(this);
  if (hwnd_) {
    HWND hwnd = hwnd_.get();
    Unbind();
    DestroyWindow(hwnd);
  }
}

Control* Control::FromHandle(HWND hwnd) {
  const auto& controls = ControlsOfThisThread();
  const auto found = controls.find(hwnd);
  return found == controls.end() ? nullptr : found->second;
}

const wchar_t* Control::RegisterWindowClass(const wchar_t* name, UINT classStyle, HBRUSH background) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, name, &existing)) return name;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = classStyle;
  wc.lpfnWndProc = Router::ClassProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
  return name;
}

bool Control::Create(const ControlArgs& args, const wchar_t* className, DWORD style, DWORD exStyle,
                     HWND ownerOrParent) {
  EnsureCommonControls();
  parent_ = args.parent;
  dpi_ = parent_ ? parent_->dpi_ : SystemDpi();
  dock_ = args.dock;
  dockSize_ = Scale(args.size);
  margins_ = ScaleMargins(args.margins, dpi_, 96);
  if (args.visible) style |= WS_VISIBLE;
  if (!args.enabled) style |= WS_DISABLED;
  if (args.tabStop && parent_) style |= WS_TABSTOP;
  HWND parentHwnd = parent_ ? parent_->hwnd() : ownerOrParent;
  if (parent_) style |= WS_CHILD | WS_CLIPSIBLINGS;

  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  const bool ours = GetClassInfoExW(GetModuleHandleW(nullptr), className, &info) &&
                    info.lpfnWndProc == Router::ClassProc;
  HWND hwnd = CreateWindowExW(exStyle, className, args.text.c_str(), style, 0, 0, 0, 0, parentHwnd, nullptr,
                              GetModuleHandleW(nullptr), ours ? this : nullptr);
  if (!hwnd) return false;
  if (!ours) {
    Bind(hwnd);
    // Not SetWindowSubclass: Wine finds its subclass chain through a window
    // property, a round trip to its server for every message.
    systemProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Router::SubclassProc)));
  }
  if (parent_) {
    parent_->AddChild(this);
    SetFont(parent_->Font());
  }
  return true;
}

void Control::Bind(HWND hwnd) {
  hwnd_.reset(hwnd);
  ControlsOfThisThread()[hwnd] = this;
}

void Control::Unbind() {
  HWND hwnd = hwnd_.release();
  if (!hwnd) return;
  ControlsOfThisThread().erase(hwnd);
  // A procedure put in front of ours later stays; ours then hands every
  // message to the class's own.
  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  if (systemProc_ && current == Router::SubclassProc)
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
}

LRESULT Control::Dispatch(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCDESTROY) {
    HWND hwnd = hwnd_.get();
    Unbind();
    const LRESULT result = SystemProc(hwnd, msg, wparam, lparam);
    systemProc_ = nullptr;
    return result;
  }
  TrackMouseEntry(msg);
  return WndProc(msg, wparam, lparam);
}

LRESULT Control::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      Control* from = FromHandle(header->hwndFrom);
      LRESULT result = 0;
      if (from && from != this && from->OnNotify(header, &result)) return result;
      // A system control may act on its own children's notices (a list
      // view on its header's); the default for a window of ours does
      // nothing, and a tree being emptied sends one notice per node.
      if (!systemProc_) return 0;
      break;
    }
    case WM_COMMAND: {
      if (lparam == 0) {
        OnMenuCommand(LOWORD(wparam));
        return 0;
      }
      Control* from = FromHandle(reinterpret_cast<HWND>(lparam));
      if (from && from != this && from->OnCommand(HIWORD(wparam))) return 0;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      Control* from = FromHandle(reinterpret_cast<HWND>(lparam));
      if (from && from != this) {
        if (HBRUSH brush = from->OnControlColour(reinterpret_cast<HDC>(wparam))) {
          return reinterpret_cast<LRESULT>(brush);
        }
      }
      if (HBRUSH brush = ChildBackground(); brush && msg != WM_CTLCOLOREDIT) {
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    }
    case WM_SIZE:
      LayoutChildren();
      break;
  }
  return DefaultProc(msg, wparam, lparam);
}

LRESULT Control::DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  return SystemProc(hwnd(), msg, wparam, lparam);
}

LRESULT Control::SystemProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) const {
  return systemProc_ ? CallWindowProcW(systemProc_, hwnd, msg, wparam, lparam)
                     : DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The system tells only when the mouse leaves, and only when asked at each entry.
void Control::TrackMouseEntry(UINT msg) {
  if (msg == WM_MOUSELEAVE) {
    mouseInside_ = false;
    return;
  }
  if (msg != WM_MOUSEMOVE || mouseInside_) return;
  mouseInside_ = true;
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd(), 0};
  TrackMouseEvent(&track);
  if (onMouseEnter) onMouseEnter();
}

bool Control::OnNotify(NMHDR*, LRESULT*) { return false; }
bool Control::OnCommand(UINT) { return false; }
HBRUSH Control::OnControlColour(HDC) { return nullptr; }
HBRUSH Control::ChildBackground() const { return nullptr; }
void Control::OnMenuCommand(UINT) {}

void Control::SetVisible(bool visible) {
  if (IsVisible() == visible) return;
  ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
  if (parent_) parent_->LayoutChildren();
}

bool Control::IsVisible() const { return (GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Control::SetEnabled(bool enabled) { EnableWindow(hwnd(), enabled); }

bool Control::IsEnabled() const { return IsWindowEnabled(hwnd()) != 0; }

void Control::SetText(const std::wstring& text) { SetWindowTextW(hwnd(), text.c_str()); }

std::wstring Control::Text() const {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd())) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void Control::SetFont(HFONT font) {
  font_ = font;
  if (font) SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Control::SetOwnFont(const FontArgs& args) {
  ownFontArgs_ = args;
  ownFont_ = MakeFont(args, dpi_);
  SetFont(ownFont_.get());
}

void Control::ApplyDpi(int dpi) {
  const int old = dpi_;
  if (dpi <= 0 || dpi == old) return;
  dpi_ = dpi;
  dockSize_ = MulDiv(dockSize_, dpi, old);
  margins_ = ScaleMargins(margins_, dpi, old);
  padding_ = ScaleMargins(padding_, dpi, old);
  // The old font lives until no control below shows it any more.
  win::OwnedFont oldFont = std::move(ownFont_);
  if (oldFont) {
    SetOwnFont(ownFontArgs_);
    for (Control* child : children_) child->ReplaceFont(oldFont.get(), font_);
  }
  for (Control* child : children_) child->ApplyDpi(dpi);
}

void Control::ReplaceFont(HFONT from, HFONT to) {
  if (font_ == from) SetFont(to);
  for (Control* child : children_) child->ReplaceFont(from, to);
}

void Control::LayoutAll() {
  LayoutChildren();
  for (Control* child : children_) child->LayoutAll();
}

void Control::Focus() { SetFocus(hwnd()); }

void Control::SetDockSize(int pixels) {
  if (dockSize_ == pixels) return;
  dockSize_ = pixels;
  if (parent_) parent_->LayoutChildren();
}

void Control::SetPadding(const Margins& pixels96) {
  padding_ = ScaleMargins(pixels96, dpi_, 96);
  LayoutChildren();
}

void Control::AddChild(Control* child) { children_.push_back(child); }

void Control::RemoveChild(Control* child) { std::erase(children_, child); }

RECT Control::ChildArea() const {
  RECT area{};
  GetClientRect(hwnd(), &area);
  area.left += padding_.left;
  area.top += padding_.top;
  area.right -= padding_.right;
  area.bottom -= padding_.bottom;
  return area;
}

// Sides are taken in this order; within a side, in the order the children
// were created, so the first bottom control sits lowest and the first left
// one leftmost. Fill controls share what is left.
void Control::LayoutChildren() {
  if (!hwnd()) return;
  static constexpr Dock kOrder[] = {Dock::kTop, Dock::kBottom, Dock::kLeft, Dock::kRight, Dock::kFill};
  RECT free = ChildArea();
  for (Dock side : kOrder) {
    for (Control* child : children_) {
      if (child->dock_ == side && child->hwnd() && child->IsVisible()) PlaceChild(child, free);
    }
  }
}

void Control::PlaceChild(Control* child, RECT& free) const {
  const Margins& m = child->margins_;
  const int size = child->dockSize_;
  RECT r{free.left + m.left, free.top + m.top, free.right - m.right, free.bottom - m.bottom};
  switch (child->dock_) {
    case Dock::kTop:
      r.bottom = r.top + size;
      free.top = r.bottom + m.bottom;
      break;
    case Dock::kBottom:
      r.top = r.bottom - size;
      free.bottom = r.top - m.top;
      break;
    case Dock::kLeft:
      r.right = r.left + size;
      free.left = r.right + m.right;
      break;
    case Dock::kRight:
      r.left = r.right - size;
      free.right = r.left - m.left;
      break;
    case Dock::kFill:
    case Dock::kNone:
      break;
  }
  SetWindowPos(child->hwnd(), nullptr, r.left, r.top, std::max(0L, r.right - r.left),
               std::max(0L, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zv::ui
