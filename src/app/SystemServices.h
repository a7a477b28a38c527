#pragma once
// The real services of a program's run, connected to its application.

#include <memory>

#include "interpreter/AppContext.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProcessService.h"
#include "platform/RegistryService.h"
#include "platform/ShellService.h"

namespace zv {

// The real services, alive for the whole run.
struct SystemServices {
  explicit SystemServices(const HostContext& host) : registry(NewSystemRegistryService(host)) {}

  std::unique_ptr<RegistryService> registry;
  std::unique_ptr<DialogService> dialogs = NewSystemDialogService();
  std::unique_ptr<ProcessService> processes = NewSystemProcessService();
  std::unique_ptr<ShellService> shell = NewSystemShellService();

  void ConnectTo(AppContext& app) {
    app.Services.clock = &SystemClock();
    app.Services.registry = registry.get();
    app.Services.dialogs = dialogs.get();
    app.Services.processes = processes.get();
    app.Services.shell = shell.get();
  }
};

}  // namespace zv
