#include "platform/Environment.h"

#include "platform/Text.h"

namespace zv {

std::optional<std::wstring> MapEnvironment::Lookup(const std::wstring& name) const {
#ifdef _WIN32
  // Windows matches variable names without letter case.
  for (const auto& [key, value] : vars_)
    if (SameTextNoCase(key, name, CharToUpper)) return value;
  return std::nullopt;
#else
  const auto it = vars_.find(name);
  if (it == vars_.end()) return std::nullopt;
  return it->second;
#endif
}

}  // namespace zv
