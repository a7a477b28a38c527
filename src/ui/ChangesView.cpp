/*
 * Creates its window once, in the constructor, and from then on just shows and hides it: Show
 * swaps the title and the RTF, centres the window on its owner and brings it forward.
 */
#include "ui/ChangesView.h"

namespace zv {
namespace {

// At 96 DPI.
constexpr int kClientWidth = 640, kClientHeight = 420;
constexpr int kMinSize = 200;

}  // namespace

ChangesView::ChangesView(HWND owner) : owner_(owner) {
  ui::WindowArgs args;
  args.owner = owner;
  args.clientWidth = kClientWidth;
  args.clientHeight = kClientHeight;
  args.minWidth = kMinSize;
  args.minHeight = kMinSize;
  args.font.charSet = RUSSIAN_CHARSET;
  window_.Create(args);
  window_.onKeyDown = [this](UINT vk) {
    if (vk != VK_ESCAPE) return false;
    Hide();
    return true;
  };
  // False refuses the close, so the window and its text control live on for the next Show.
  window_.onClose = [this] {
    Hide();
    return false;
  };
  ui::RichTextArgs text = ui::DockedIn<ui::RichTextArgs>(window_, ui::Dock::kFill);
  text.tabStop = true;
  text.wrap = false;
  text_.Create(text);
  window_.LayoutChildren();
}

void ChangesView::Show(const std::wstring& title, const std::string& rtf) {
  window_.SetText(title);
  text_.LoadRtfBytes(rtf);
  window_.CentreOn(owner_);
  ShowWindow(window_.hwnd(), SW_SHOW);
  SetForegroundWindow(window_.hwnd());
  text_.Focus();
}

bool ChangesView::IsVisible() const { return IsWindowVisible(window_.hwnd()) != FALSE; }

void ChangesView::Hide() {
  ShowWindow(window_.hwnd(), SW_HIDE);
  // Activation goes back to the owner by hand; without an owner the step is skipped.
  if (owner_) SetActiveWindow(owner_);
}

}  // namespace zv
