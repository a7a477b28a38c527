#pragma once
// A top-level window: caption, owner, minimum size, its own font, the DPI
// of the screen it is on (taken again when it moves to another), key
// preview (the window sees every key of its controls before they do),
// accelerators, and the events of a form: shown, first paint, close,
// maximize request, menu commands. Also the message loop every window of the
// program shares.

#include <functional>
#include <string>

#include "ui/win/Control.h"

namespace zv::ui {

struct WindowArgs {
  std::wstring title;
  HWND owner = nullptr;
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  // Client size and minimum outer size at 96 DPI.
  int clientWidth = 400;
  int clientHeight = 300;
  int minWidth = 0;
  int minHeight = 0;
  FontArgs font;
};

class Window : public Control {
 public:
  Window() = default;
  bool Create(const WindowArgs& args);

  // Each returns true when the key is consumed and reaches no control.
  std::function<bool(UINT vk)> onKeyDown;
  std::function<bool(UINT vk)> onKeyUp;
  std::function<void()> onShown;
  std::function<void()> onFirstPaint;
  // False refuses the close (the window stays).
  std::function<bool()> onClose;
  // Runs before the window is maximized by a system command.
  std::function<void()> onMaximizeRequest;
  std::function<void()> onSize;
  std::function<void(UINT id)> onMenuCommand;
  // WM_TIMER of a timer the window's owner set on it.
  std::function<void(UINT_PTR id)> onTimer;

  // Ends the message loop when this window is destroyed.
  void QuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }
  void SetAccelerators(win::OwnedAccelerators table) { accelerators_ = std::move(table); }

  void SetClientSize(int width, int height);
  int ClientWidth() const;
  // Centres on `other` (nullptr: the screen's work area).
  void CentreOn(HWND other);
  // Asks the window to close as its close button does.
  void Close();

  // Accelerators and key preview for a message about to be dispatched.
  // True when it was consumed.
  static bool PreTranslate(MSG& msg);
  // Runs until WM_QUIT; returns its exit code.
  static int RunMessageLoop();
  // Handles every message already waiting, then returns.
  static void PumpPendingMessages();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void OnMenuCommand(UINT id) override;

 private:
  bool PreviewKey(const MSG& msg);

  win::OwnedAccelerators accelerators_;
  POINT minSize96_{};
  bool painted_ = false;
  // A WM_SHOWWINDOW came for the show that is under way.
  bool showAnnounced_ = false;
  bool quitOnDestroy_ = false;
};

}  // namespace zv::ui
