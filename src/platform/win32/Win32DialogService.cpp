/*
 * Shows message boxes through MessageBoxW, passing the caller's style bits on untranslated.
 */
#include <windows.h>

#include "platform/DialogService.h"

namespace zv {
namespace {

// The build stops if one of these constants differs from its Windows value, since ShowMessageBox
// hands them over without a mapping.
static_assert(kMbOk == MB_OK && kMbOkCancel == MB_OKCANCEL && kMbAbortRetryIgnore == MB_ABORTRETRYIGNORE &&
              kMbYesNoCancel == MB_YESNOCANCEL && kMbYesNo == MB_YESNO && kMbRetryCancel == MB_RETRYCANCEL);
static_assert(kMbIconHand == MB_ICONHAND && kMbIconQuestion == MB_ICONQUESTION &&
              kMbIconExclamation == MB_ICONEXCLAMATION && kMbIconAsterisk == MB_ICONASTERISK);
static_assert(kMbDefButton2 == MB_DEFBUTTON2 && kMbDefButton3 == MB_DEFBUTTON3 && kMbTopMost == MB_TOPMOST);

class Win32DialogService : public DialogService {
 public:
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override {
    // Has no owner window; returns once the user closes the box.
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
  }
};

}  // namespace

std::unique_ptr<DialogService> NewSystemDialogService() { return std::make_unique<Win32DialogService>(); }

}  // namespace zv
