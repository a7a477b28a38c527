/*
 * Reads environment variables, telling an unset one from an empty one.
 */
#include <windows.h>

#include "platform/Environment.h"

namespace zv {
namespace {

class Win32Environment : public Environment {
 public:
  std::optional<std::wstring> Lookup(const std::wstring& name) const override {
    // Cleared so that an older error is not taken for this call's.
    SetLastError(ERROR_SUCCESS);
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();
    }
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(name.c_str(), value.data(), size);
    // The first size counts the terminating zero, n does not: abc gives 4, then 3. A value that
    // grew in between reads as empty.
    value.resize(n < size ? n : 0);
    return value;
  }
};

}  // namespace

const Environment& SystemEnvironment() {
  static const Win32Environment env;
  return env;
}

}  // namespace zv
