#include "runner/ChangeTracking.h"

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
  if (ProcessService* processes = savedServices_.processes) {
    if (dryRun) processes = (dryRunProcesses_ = std::make_unique<DryRunProcesses>(*processes, *files)).get();
    processes_ = std::make_unique<ProcessRecorder>(*processes, actions_);
    app.Services.processes = processes_.get();
  }
  if (ShellService* shell = savedServices_.shell) {
    if (dryRun) shell = (dryRunShell_ = std::make_unique<DryRunShell>()).get();
    shell_ = std::make_unique<WatchedShell>(
        *shell, [this](const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
          actions_.push_back({ProcessAction::kShell, file, parameters, verb});
        });
    app.Services.shell = shell_.get();
  }
  if (dryRun) {
    dialogs_ = std::make_unique<DryRunDialogs>(app);
    app.Services.dialogs = dialogs_.get();
  }
}

ChangeTracking::~ChangeTracking() {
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
