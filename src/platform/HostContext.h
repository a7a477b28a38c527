#pragma once
// Where the program runs: its folder, the working folder and the environment.
// Everything that would read them from the process reads them from here, so
// tests can point a whole application at a temporary folder.

#include <string>

#include "platform/Environment.h"

namespace zv {

struct HostContext {
  std::wstring programFolder;  // ends with a separator
  std::wstring currentFolder;  // ends with a separator
  const Environment* environment = &SystemEnvironment();

  const Environment& env() const { return *environment; }

  // The running process's own values.
  static HostContext FromSystem();
};

}  // namespace zv
