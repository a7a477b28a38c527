/*
 * Puts recorders in place of the application's file system and services, and restores the saved
 * ones on destruction. In a dry run, files and registry also get an overlay between the recorder
 * and the real service. Changes collects what the recorders have noted so far.
 */
#include "engine/ChangeTracking.h"

namespace zv {

ChangeTracking::ChangeTracking(AppContext& app, bool dryRun)
    : app_(app), savedFiles_(app.Host.fileSystem), savedServices_(app.Services) {
  FileSystem* files = savedFiles_;
  if (dryRun) files = (overlayFiles_ = std::make_unique<OverlayFileSystem>(*files)).get();
  files_ = std::make_unique<FileChangeRecorder>(*files, dryRun ? savedFiles_ : nullptr);
  app.Host.fileSystem = files_.get();

  if (RegistryService* registry = savedServices_.registry) {
    if (dryRun) registry = (overlayRegistry_ = std::make_unique<OverlayRegistry>(*registry)).get();
    registry_ = std::make_unique<RegistryChangeRecorder>(*registry);
    app.Services.registry = registry_.get();
  }
  if (savedServices_.processes) {
    // A dry run passes the overlay, not the real file system, so that is where StartProgram looks
    // for the program. A service that is null stays null.
    processes_ = std::make_unique<ProcessRecorder>(*savedServices_.processes, dryRun ? files : nullptr, actions_);
    app.Services.processes = processes_.get();
  }
  if (savedServices_.shell) {
    shell_ = std::make_unique<ShellRecorder>(*savedServices_.shell, dryRun, actions_);
    app.Services.shell = shell_.get();
  }
  if (dryRun) {
    dialogs_ = std::make_unique<DryRunDialogs>(app);
    app.Services.dialogs = dialogs_.get();
  }
}

ChangeTracking::~ChangeTracking() {
  // The recorders are freed after this body, so app must stop pointing to them first.
  app_.Host.fileSystem = savedFiles_;
  app_.Services = savedServices_;
}

RunChanges ChangeTracking::Changes() {
  RunChanges changes;
  changes.files = files_->Changes();
  if (registry_) changes.registry = registry_->Changes();
  changes.actions = actions_;
  return changes;
}

}  // namespace zv
