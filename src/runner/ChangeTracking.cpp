#include "runner/ChangeTracking.h"

namespace zv {

ChangeTracking::ChangeTracking(AppContext& app, const RunServices& below, bool dryRun) : services_(below) {
  // A dry run below stays one, whatever the argument says.
  services_.dryRun = below.dryRun || dryRun;
  FileSystem* files = below.files;
  if (dryRun) files = (overlayFiles_ = std::make_unique<OverlayFileSystem>(*files)).get();
  files_ = std::make_unique<FileChangeRecorder>(*files, dryRun ? below.files : nullptr);
  services_.files = files_.get();

  if (RegistryService* registry = below.registry) {
    if (dryRun) registry = (overlayRegistry_ = std::make_unique<OverlayRegistry>(*registry)).get();
    registry_ = std::make_unique<RegistryChangeRecorder>(*registry);
    services_.registry = registry_.get();
  }
  if (ProcessService* processes = below.processes) {
    // By now `files` is the overlay, so the file block must come first.
    if (dryRun) processes = (dryRunProcesses_ = std::make_unique<DryRunProcesses>(*processes, *files)).get();
    processes_ = std::make_unique<ProcessRecorder>(*processes, actions_);
    services_.processes = processes_.get();
  }
  if (ShellService* shell = below.shell) {
    if (dryRun) shell = (dryRunShell_ = std::make_unique<DryRunShell>()).get();
    shell_ = std::make_unique<WatchedShell>(
        *shell, [this](const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
          actions_.push_back({ProcessAction::kShell, file, parameters, verb});
        });
    services_.shell = shell_.get();
  }
  if (dryRun) {
    dialogs_ = std::make_unique<DryRunDialogs>([&app](const std::wstring& line) { app.AddLogLine(0, line); });
    services_.dialogs = dialogs_.get();
  }
}

RunChanges ChangeTracking::Changes() {
  RunChanges changes;
  changes.files = files_->Changes();
  if (registry_) changes.registry = registry_->Changes();
  changes.actions = actions_;
  return changes;
}

}  // namespace zv
