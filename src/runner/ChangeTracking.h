#pragma once
// The services of a run that tells what the presets applied on them
// changed: recorders in front of the services below. For a dry run overlays
// go between them and the services below, so nothing reaches the system.
// Nothing is installed anywhere: a run is built on Services().

#include <memory>
#include <vector>

#include "interpreter/AppContext.h"
#include "interpreter/RunServices.h"
#include "runner/ChangeReport.h"
#include "wrappers/ActionRecorders.h"
#include "wrappers/FileChangeRecorder.h"
#include "wrappers/OverlayFileSystem.h"
#include "wrappers/OverlayRegistry.h"
#include "wrappers/RegistryChangeRecorder.h"

namespace zv {

class ChangeTracking {
 public:
  // Builds on `below`, which must outlive this; a dry run's message boxes
  // go to `app`'s log.
  ChangeTracking(AppContext& app, const RunServices& below, bool dryRun);
  ChangeTracking(const ChangeTracking&) = delete;
  ChangeTracking& operator=(const ChangeTracking&) = delete;

  // The services to run on: the overlays and recorders in front of those
  // below, the rest as below.
  const RunServices& Services() const { return services_; }
  bool DryRun() const { return services_.dryRun; }
  // What differs now from before the first change of each thing.
  RunChanges Changes();

 private:
  RunServices services_;
  std::unique_ptr<OverlayFileSystem> overlayFiles_;
  std::unique_ptr<FileChangeRecorder> files_;
  std::unique_ptr<OverlayRegistry> overlayRegistry_;
  std::unique_ptr<RegistryChangeRecorder> registry_;
  std::vector<ProcessAction> actions_;
  std::unique_ptr<DryRunProcesses> dryRunProcesses_;
  std::unique_ptr<ProcessRecorder> processes_;
  std::unique_ptr<DryRunShell> dryRunShell_;
  std::unique_ptr<WatchedShell> shell_;
  std::unique_ptr<DryRunDialogs> dialogs_;
};

}  // namespace zv
