#pragma once
// Message boxes shown by dialog sections.

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

// The style bits of a Windows message box, as plain numbers so that portable
// code builds them and every build can test them.
inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbAbortRetryIgnore = 0x2;
inline constexpr uint32_t kMbYesNoCancel = 0x3;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbRetryCancel = 0x5;
inline constexpr uint32_t kMbButtonsMask = 0xF;
inline constexpr uint32_t kMbIconHand = 0x10;
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconExclamation = 0x30;
inline constexpr uint32_t kMbIconAsterisk = 0x40;
inline constexpr uint32_t kMbIconMask = 0xF0;
inline constexpr uint32_t kMbDefButton2 = 0x100;
inline constexpr uint32_t kMbDefButton3 = 0x200;
inline constexpr uint32_t kMbDefButtonMask = 0xF00;
inline constexpr uint32_t kMbTopMost = 0x40000;

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows a modal box with `text` inside and `caption` in its title, styled
  // by the kMb bits above, with no owner window, and waits until it is
  // closed. Which button closed it is not reported: no caller uses it.
  virtual void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) = 0;
};

// Windows: MessageBoxW. Linux: a prompt on the terminal; without a terminal
// the box is printed to standard error and its default button taken.
std::unique_ptr<DialogService> NewSystemDialogService();

}  // namespace zv
