#pragma once
// Handing files to the shell with a verb.

#include <memory>
#include <string>

namespace zv {

class ShellService {
 public:
  virtual ~ShellService() = default;
  // Hands `file` to the shell with `verb` ("open", "print", ...; empty: the
  // file type's default action) and `parameters`, with no owner window, and
  // does not wait. Failures are not reported. Windows: ShellExecuteW. Linux:
  // xdg-open, or lp for "print"; a verb with no equivalent does nothing.
  virtual void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) = 0;
};

// The desktop's shell.
std::unique_ptr<ShellService> NewSystemShellService();

}  // namespace zv
