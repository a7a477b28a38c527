#pragma once
// Where the program runs: its folder, the working folder, the environment and
// the file system. Everything that would read them from the process reads
// them from here, so tests can point a whole application at a temporary
// folder or an in-memory file system, and a wrapper sees every file step.

#include <string>

#include "platform/Environment.h"
#include "platform/FileSystem.h"

namespace zv {

struct HostContext {
  std::wstring programFolder;  // ends with a separator
  std::wstring currentFolder;  // ends with a separator
  const Environment* environment = &SystemEnvironment();
  FileSystem* fileSystem = &SystemFileSystem();

  const Environment& env() const { return *environment; }
  FileSystem& files() const { return *fileSystem; }

  // The running process's own values.
  static HostContext FromSystem();
};

}  // namespace zv
