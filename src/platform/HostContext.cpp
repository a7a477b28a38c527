/*
 * Fills a HostContext from the running process; fileSystem keeps its default, the system's file
 * system.
 */
#include "platform/HostContext.h"

#include "platform/HostFiles.h"

namespace zv {

HostContext HostContext::FromSystem() {
  HostContext host;
  host.programFolder = ProgramFolder();
  host.currentFolder = CurrentFolder();
  host.environment = &SystemEnvironment();
  return host;
}

}  // namespace zv
