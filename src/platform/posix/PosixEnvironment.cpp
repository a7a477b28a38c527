/*
 * Looks up environment variables through getenv, with name and value converted to and from UTF-8;
 * an unset variable gives nullopt, one set to nothing an empty string.
 */
#include <cstdlib>

#include "platform/Environment.h"
#include "platform/Text.h"

namespace zv {
namespace {

class PosixEnvironment : public Environment {
 public:
  std::optional<std::wstring> Lookup(const std::wstring& name) const override {
    const char* value = std::getenv(WideToUtf8(name).c_str());
    if (!value) return std::nullopt;
    return Utf8ToWide(value);
  }
};

}  // namespace

const Environment& SystemEnvironment() {
  static const PosixEnvironment env;
  return env;
}

}  // namespace zv
