#pragma once
// The progress window: a small topmost tool window owned by the main
// window, with a bar across the top and the log below it. It renders the
// application's log model (AppContext::Progress): created hidden, shown by
// each Apply, and only ever hidden afterwards, so its log keeps collecting
// lines while it is out of sight.

#include <windows.h>

#include <string>

#include "interpreter/AppContext.h"
#include "ui/win/Edit.h"
#include "ui/win/ProgressBar.h"
#include "ui/win/Window.h"

namespace zv {

// A read-only, wrapping, multi-line text box on the window's background
// colour that only grows at its end, without a length limit.
class LogBox : public ui::Edit {
 public:
  bool Create(ui::EditArgs args);
  void Append(const std::wstring& text);
  void Clear() { SetText(L""); }
};

class ProgressWindow : private ProgressView {
 public:
  // Builds the window hidden, titled "ProgressForm", and becomes the view of
  // the application's log model.
  ProgressWindow(AppContext& app, HWND owner);
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // What Apply does before a preset runs: a hidden window's log is emptied
  // (a visible one keeps it and the new lines follow), the bar goes back to
  // 0, and the window is centred on its owner, shown and brought forward.
  void ShowForApply();
  void Hide();
  bool IsVisible() const;

  HWND Handle() const { return window_.hwnd(); }
  std::wstring LogText() const { return log_.Text(); }
  int BarPosition() const { return bar_.Position(); }

 private:
  void Build();
  // Each new log line is appended and the waiting window messages are
  // handled, so the window repaints and answers between two steps.
  void OnProgressChanged() override;
  bool AppendNewLines();
  bool OnKeyDown(UINT vk);
  // Closing (the close button or Esc) only hides the window.
  bool OnCloseRequest();

  AppContext& app_;
  HWND owner_;
  ui::Window window_;
  ui::ProgressBar bar_;
  LogBox log_;
  size_t linesShown_ = 0;
};

}  // namespace zv
