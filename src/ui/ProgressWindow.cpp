/*
 * Mirrors the application's log model in a bar, a text box and the window title. The window
 * registers itself as the model's view once its controls exist; each OnProgressChanged then
 * compares the model with what is on screen and transfers only the difference. linesShown_ is the
 * one piece of state kept for that: it counts the model lines already in the box. Closing hides
 * the window without ending the registration, and the destructor ends it.
 */
#include "ui/ProgressWindow.h"

namespace zv {
namespace {

// The numbers of the window, at 96 DPI.
constexpr int kLeft = 164, kTop = 78;
constexpr int kClientWidth = 384, kClientHeight = 162;
constexpr int kMinWidth = 290, kMinHeight = 140;
constexpr int kBarHeight = 16;
constexpr int kLogFontHeight = 13;

}  // namespace

bool LogBox::Create(ui::EditArgs args) {
  args.multiLine = true;
  args.readOnly = true;
  args.horizontalScroll = false;  // long lines wrap
  args.verticalScroll = true;
  args.backgroundColour = COLOR_WINDOW;  // not the grey of read-only boxes
  if (!Edit::Create(args)) return false;
  // The log grows without limit; an edit box stops at 32K characters unless told.
  SendMessageW(hwnd(), EM_SETLIMITTEXT, 0, 0);
  return true;
}

// An empty selection at the end turns the replacement into an insertion. FALSE keeps the text out
// of the undo buffer, and the scroll brings the newest line into view.
void LogBox::Append(const std::wstring& text) {
  const int end = GetWindowTextLengthW(hwnd());
  SendMessageW(hwnd(), EM_SETSEL, end, end);
  SendMessageW(hwnd(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
}

ProgressWindow::ProgressWindow(AppContext& app, HWND owner) : app_(app), owner_(owner) {
  Build();
  // Registered only after Build, because a notification uses the window, the bar and the log.
  app_.Progress.SetView(this);
}

ProgressWindow::~ProgressWindow() { app_.Progress.SetView(nullptr); }

void ProgressWindow::Build() {
  ui::WindowArgs args;
  args.title = L"ProgressForm";
  args.owner = owner_;
  args.style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  args.clientWidth = kClientWidth;
  args.clientHeight = kClientHeight;
  args.minWidth = kMinWidth;
  args.minHeight = kMinHeight;
  args.font.charSet = RUSSIAN_CHARSET;
  window_.Create(args);
  SetWindowPos(window_.hwnd(), nullptr, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  window_.onKeyDown = [this](UINT vk) { return OnKeyDown(vk); };
  window_.onClose = [this] { return OnCloseRequest(); };

  bar_.Create(ui::DockedIn<ui::ProgressBarArgs>(window_, ui::Dock::kTop, kBarHeight));
  log_.Create(ui::DockedIn<ui::EditArgs>(window_, ui::Dock::kFill));
  log_.SetOwnFont({.name = L"Courier New", .height = kLogFontHeight});
  window_.LayoutChildren();
}

void ProgressWindow::ShowForApply() {
  // This has to come before ShowWindow: once the window is visible, the test can no longer tell a
  // fresh run from one that continues the log.
  if (!IsVisible()) app_.Progress.ClearLog();
  app_.Progress.ShowProgressWindow();
  window_.CentreOn(owner_);
  ShowWindow(window_.hwnd(), SW_SHOW);
  SetForegroundWindow(window_.hwnd());
}

void ProgressWindow::Hide() { ShowWindow(window_.hwnd(), SW_HIDE); }

bool ProgressWindow::IsVisible() const { return IsWindowVisible(window_.hwnd()) != FALSE; }

void ProgressWindow::OnProgressChanged() {
  const bool appended = AppendNewLines();
  // Most lines move neither; a title change costs the window system a round trip.
  if (bar_.Position() != app_.Progress.Position()) bar_.SetPosition(app_.Progress.Position());
  const std::wstring& title = app_.Progress.Title();
  if (!title.empty() && title != window_.Text()) window_.SetText(title);
  // Pumping can run this window's own handlers, F5 among them, before the call returns. It comes
  // last, when linesShown_ already matches the box.
  if (appended) ui::Window::PumpPendingMessages();
}

bool ProgressWindow::AppendNewLines() {
  const std::vector<std::wstring>& lines = app_.Progress.Lines();
  // Fewer lines than shown means the model was cleared. With 5 lines shown and 2 in the model, the
  // box is emptied and both lines are appended from index 0; with none in the model, the box is
  // just left empty.
  if (lines.size() < linesShown_) {
    log_.Clear();
    linesShown_ = 0;
  }
  if (lines.size() == linesShown_) return false;
  std::wstring text;
  for (size_t i = linesShown_; i < lines.size(); ++i) text += lines[i] + L"\r\n";
  log_.Append(text);
  linesShown_ = lines.size();
  return true;
}

bool ProgressWindow::OnKeyDown(UINT vk) {
  switch (vk) {
    case VK_ESCAPE:
      window_.Close();
      return true;
    case VK_F5:
      app_.Progress.ClearLog();
      return true;
    default:
      return false;
  }
}

bool ProgressWindow::OnCloseRequest() {
  Hide();
  if (owner_) SetActiveWindow(owner_);
  return false;
}

}  // namespace zv
