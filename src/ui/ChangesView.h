#pragma once
// What applying a preset would change, before the user applies it: a
// resizable window owned by the main window with the text in a read-only
// box of a fixed-pitch font. Esc or the close button hides it; the next
// preset shown reuses it.

#include <windows.h>

#include <string>

#include "ui/ProgressWindow.h"
#include "ui/win/Window.h"

namespace zv {

class ChangesView {
 public:
  explicit ChangesView(HWND owner);
  ChangesView(const ChangesView&) = delete;
  ChangesView& operator=(const ChangesView&) = delete;

  void Show(const std::wstring& title, const std::wstring& text);
  bool IsVisible() const;

  // What tests read.
  ui::Window& Window() { return window_; }
  ui::Edit& TextBox() { return text_; }

 private:
  void Hide();

  HWND owner_;
  ui::Window window_;
  LogBox text_;
  win::OwnedFont font_;
};

}  // namespace zv
