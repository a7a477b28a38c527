/*
 * Composes the service pointers a run works through as a value of its own, leaving those of the
 * application unchanged.
 */
#include "interpreter/RunServices.h"

#include "journal/Journal.h"

namespace zv {

RunServices PlatformServices(const AppContext& app) {
  const EngineServices& system = app.Services;
  return {app.Host.fileSystem, system.clock, system.dialogs, system.registry, system.processes, system.shell};
}

RunServices JournaledServices(const AppContext& app) {
  RunServices services = PlatformServices(app);
  Journal* journal = app.RunJournal;
  if (!journal) return services;
  services.files = &journal->Files();
  // The file system is replaced in every case, the other services only when the journal has a
  // wrapper; otherwise the platform's pointer stays.
  if (journal->Registry()) services.registry = journal->Registry();
  if (journal->Processes()) services.processes = journal->Processes();
  if (journal->Shell()) services.shell = journal->Shell();
  services.journal = journal;
  return services;
}

HostContext RunHost(const AppContext& app, const RunServices& services) {
  HostContext host = app.Host;
  host.fileSystem = services.files;
  return host;
}

}  // namespace zv
