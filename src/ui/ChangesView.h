#pragma once
// What applying a preset would change, before the user applies it: a
// resizable window owned by the main window with the rich text of the
// report (ChangesViewRtf) in a read-only view whose lines do not wrap.
// Esc or the close button hides it; the next preset shown reuses it.

#include <windows.h>

#include <string>

#include "ui/win/RichText.h"
#include "ui/win/Window.h"

namespace zv {

class ChangesView {
 public:
  explicit ChangesView(HWND owner);
  ChangesView(const ChangesView&) = delete;
  ChangesView& operator=(const ChangesView&) = delete;

  void Show(const std::wstring& title, const std::string& rtf);
  bool IsVisible() const;

  // What tests read.
  ui::Window& Window() { return window_; }
  ui::RichText& TextView() { return text_; }

 private:
  void Hide();

  HWND owner_;
  ui::Window window_;
  ui::RichText text_;
};

}  // namespace zv
