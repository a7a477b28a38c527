#pragma once
// A program folder in a fresh temporary folder, with a controlled
// environment, for the configuration and catalogue tests.

#include <string>

#include "platform/Environment.h"
#include "platform/HostContext.h"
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

}  // namespace zv::test
