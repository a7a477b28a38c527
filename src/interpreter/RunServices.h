#pragma once
// The services one application of a preset calls. Each run gets a value of
// its own, composed of the program's services and the wrappers in front of
// them, in one order: the journal over the system, a dry run's overlays over
// that, the recorders of a tracked run over that. Nothing of a run is put
// into the program-wide context, so a run ends with its own values.

#include "interpreter/AppContext.h"

namespace zv {

class Journal;
class RunObserver;

struct RunServices {
  FileSystem* files = nullptr;  // never null
  Clock* clock = nullptr;
  DialogService* dialogs = nullptr;
  RegistryService* registry = nullptr;
  ProcessService* processes = nullptr;
  ShellService* shell = nullptr;
  // Told where the run is; null for no one.
  RunObserver* observer = nullptr;
  // Opens and ends an entry around each preset; null for no journal.
  Journal* journal = nullptr;
  // Overlays stand in front of the system: nothing of the run reaches it.
  bool dryRun = false;
};

// The program's services as the platform gives them: the host's file system
// and the application's Services, with nothing in front.
RunServices PlatformServices(const AppContext& app);

// PlatformServices with the program's journal, when it keeps one, in front.
RunServices JournaledServices(const AppContext& app);

// The application's host seen through the run's file system, for reading the
// presets and categories a run applies as the run's earlier steps left them.
HostContext RunHost(const AppContext& app, const RunServices& services);

}  // namespace zv
