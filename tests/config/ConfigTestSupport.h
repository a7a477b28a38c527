#pragma once
// A program folder in a fresh temporary folder, with a controlled
// environment, for the configuration and catalogue tests.

#include <filesystem>
#include <string>

#include "foundation/PathUtils.h"
#include "platform/Environment.h"
#include "platform/HostContext.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace zv::test {

struct ProgramFolder {
  TempDir dir;
  MapEnvironment env;
  HostContext host{dir.path(), dir.path(), &env};

  // dir.path() + relative with '\' as the host separator.
  std::wstring Path(std::wstring_view relative) const { return dir.Path(relative); }
  void Write(std::wstring_view relative, std::wstring_view text) const { dir.WriteText(relative, text); }
};

// The demo catalogue shipped with the sources (examples/, found from this
// file's path, ending with a separator), or an empty text when the tests run
// where the sources are not.
inline std::wstring ExamplesFolder() {
  const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return {};
#ifdef _WIN32
  return IncludeTrailingSeparator(folder.wstring());
#else
  return IncludeTrailingSeparator(Utf8ToWide(folder.string()));
#endif
}

}  // namespace zv::test
