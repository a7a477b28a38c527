/*
 * Runs top-level windows and the message loop that feeds them. Create makes the window hidden,
 * then takes up its DPI, font and client size, with the DPI first because the sizes are scaled by
 * it. Both loops offer messages to PreTranslate, which tries the root window's accelerators and
 * then its key callbacks; what neither consumes is translated and dispatched. WndProc then turns
 * window messages into callbacks, some before and some after the base class handles them.
 */
#include "ui/win/Window.h"

#include <utility>

namespace zv::ui {

bool Window::Create(const WindowArgs& args) {
  static const wchar_t* const kClass = RegisterWindowClass(L"ZarvoWindow");
  minSize96_ = {args.minWidth, args.minHeight};
  ControlArgs control;
  control.text = args.title;
  control.visible = false;
  if (!Control::Create(control, kClass, args.style, args.exStyle, args.owner)) return false;
  // Made at the system's DPI; the screen the window opens on may have another.
  ApplyDpi(WindowDpi(hwnd()));
  SetOwnFont(args.font);
  SetClientSize(Scale(args.clientWidth), Scale(args.clientHeight));
  return true;
}

void Window::SetClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE));
  // Grows the client rectangle by the frame for these styles; FALSE means no menu bar is counted.
  // Left and top may turn negative, so the outer size is the difference of the edges.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Window::ClientWidth() const {
  RECT r{};
  GetClientRect(hwnd(), &r);
  return r.right - r.left;
}

void Window::CentreOn(HWND other) {
  RECT outer{};
  if (other) {
    GetWindowRect(other, &outer);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &outer, 0);
  }
  RECT own{};
  GetWindowRect(hwnd(), &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // With an outer span from 100 to 1100 and a width of 400, left becomes 100 + (1000 - 400) / 2 =
  // 400. A window wider than the span overhangs equally on both sides.
  SetWindowPos(hwnd(), nullptr, outer.left + (outer.right - outer.left - width) / 2,
               outer.top + (outer.bottom - outer.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::Close() { SendMessageW(hwnd(), WM_CLOSE, 0, 0); }

LRESULT Window::WndProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      // Zero leaves the system's own minimum in place for that axis.
      if (minSize96_.x > 0) info->ptMinTrackSize.x = Scale(minSize96_.x);
      if (minSize96_.y > 0) info->ptMinTrackSize.y = Scale(minSize96_.y);
      return 0;
    }
    case WM_DPICHANGED: {
      // Sizes and fonts follow the new screen; the system suggests the
      // rectangle that keeps the window where the user dropped it.
      ApplyDpi(HIWORD(wparam));
      const RECT& r = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      LayoutAll();
      if (onSize) onSize();
      return 0;
    }
    case WM_SHOWWINDOW:
      // lparam 0: shown by ShowWindow, not restored along with an owner.
      if (wparam) showAnnounced_ = true;
      if (wparam && lparam == 0 && onShown) onShown();
      break;
    case WM_WINDOWPOSCHANGED: {
      // Showing a hidden window maximized sends no WM_SHOWWINDOW: the show
      // event comes from here then, once the window has its new size.
      LRESULT result = Control::WndProc(msg, wparam, lparam);
      const bool showing = (reinterpret_cast<const WINDOWPOS*>(lparam)->flags & SWP_SHOWWINDOW) != 0;
      // The exchange clears the mark for the next show. A show already announced by WM_SHOWWINDOW
      // is skipped here, so onShown cannot run twice for it.
      if (showing && !std::exchange(showAnnounced_, false) && onShown) onShown();
      return result;
    }
    case WM_PAINT:
      if (!painted_) {
        // Set before the callback, so a paint that the callback itself triggers does not run it
        // again.
        painted_ = true;
        if (onFirstPaint) onFirstPaint();
      }
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wparam internally, so they are masked off before
      // comparing.
      if ((wparam & 0xFFF0) == SC_MAXIMIZE && onMaximizeRequest) onMaximizeRequest();
      break;
    case WM_CLOSE:
      // A missing handler counts as consent.
      if (onClose && !onClose()) return 0;
      DestroyWindow(hwnd());
      return 0;
    case WM_DESTROY:
      if (quitOnDestroy_) PostQuitMessage(0);
      break;
    case WM_SIZE: {
      LRESULT result = Control::WndProc(msg, wparam, lparam);
      if (onSize && wparam != SIZE_MINIMIZED) onSize();
      return result;
    }
  }
  if (msg == WM_TIMER && onTimer) {
    onTimer(wparam);
    return 0;
  }
  return Control::WndProc(msg, wparam, lparam);
}

void Window::OnMenuCommand(UINT id) {
  if (onMenuCommand) onMenuCommand(id);
}

bool Window::PreviewKey(const MSG& msg) {
  const UINT vk = static_cast<UINT>(msg.wParam);
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return onKeyDown && onKeyDown(vk);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return onKeyUp && onKeyUp(vk);
  }
  return false;
}

bool Window::PreTranslate(MSG& msg) {
  // Messages outside the keyboard range, or without a window, go straight to normal dispatch.
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !msg.hwnd) return false;
  // The focus is often in a child control, so the root ancestor is looked up; the cast yields null
  // for a root that is not a Window.
  auto* window = dynamic_cast<Window*>(FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
  if (!window) return false;
  try {
    if (window->accelerators_ && TranslateAcceleratorW(window->hwnd(), window->accelerators_.get(), &msg)) {
      return true;
    }
    return window->PreviewKey(msg);
  } catch (...) {
    // An exception from a handler counts as not consumed, so the message is still dispatched and
    // the loop goes on.
    return false;
  }
}

int Window::RunMessageLoop() {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void Window::PumpPendingMessages() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Left for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace zv::ui
