#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/ShellService.h"

namespace zv {
namespace {

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

class Win32ShellService : public ShellService {
 public:
  // An empty verb is the file type's default action; the working folder is
  // this program's.
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override {
    ShellExecuteW(nullptr, OrNull(verb), file.c_str(), OrNull(parameters), nullptr, SW_SHOW);
  }
};

}  // namespace

std::unique_ptr<ShellService> NewSystemShellService() { return std::make_unique<Win32ShellService>(); }

}  // namespace zv
