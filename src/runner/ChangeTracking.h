#pragma once
// Puts recorders in front of an application's file system and services so
// that it can tell what the presets applied afterwards changed. For a dry
// run overlays go between them and the real ones, so nothing reaches the
// system. The application's own services come back when it is destroyed.

#include <memory>
#include <vector>

#include "runner/ActionRecorders.h"
#include "interpreter/AppContext.h"
#include "runner/ChangeReport.h"
#include "wrappers/FileChangeRecorder.h"
#include "wrappers/OverlayFileSystem.h"
#include "wrappers/OverlayRegistry.h"
#include "wrappers/RegistryChangeRecorder.h"

namespace zv {

class ChangeTracking {
 public:
  ChangeTracking(AppContext& app, bool dryRun);
  ~ChangeTracking();
  ChangeTracking(const ChangeTracking&) = delete;
  ChangeTracking& operator=(const ChangeTracking&) = delete;

  bool DryRun() const { return overlayFiles_ != nullptr; }
  // What differs now from before the first change of each thing.
  RunChanges Changes();

 private:
  AppContext& app_;
  FileSystem* savedFiles_;
  EngineServices savedServices_;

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
