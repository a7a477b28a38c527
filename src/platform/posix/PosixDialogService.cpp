#include <cstdio>

#include "platform/Console.h"
#include "platform/DialogService.h"
#include "platform/TextMessageBox.h"

namespace zv {
namespace {

// The box goes to standard error, which stays free of the log on standard
// output; it asks only when someone can answer.
class PosixDialogService : public DialogService {
 public:
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override {
    RunTextMessageBox(stdin, stderr, IsInteractiveTerminal(), text, caption, style);
  }
};

}  // namespace

std::unique_ptr<DialogService> NewSystemDialogService() { return std::make_unique<PosixDialogService>(); }

}  // namespace zv
