#pragma once
// What the switches of a run set up beyond applying presets: "/dry" and
// "/report=" track changes, "/report=" and "/strict" record each section's
// outcome. FinishRun ends such a run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/ChangeTracking.h"
#include "runner/RunRecord.h"
#include "progress/LogSinks.h"

namespace zv {

// The path of "/log=" and "/report=" that means standard output.
inline constexpr const wchar_t* kStandardOutput = L"-";

struct TRunOptions {
  bool strict = false;
  // A switch could not do its job (a snapshot or capture that failed, an
  // undo without its entry or that left something as it was).
  bool failed = false;
  // "/check": the presets were checked, not applied, and these are the
  // problems found.
  bool checked = false;
  std::vector<std::wstring> problems;
  std::wstring reportPath;  // resolved, or kStandardOutput; empty: no report
  // The "/log=" files, owned by the application's log.
  std::vector<const LogFileSink*> logFiles;
  std::unique_ptr<RunRecord> record;
  // One for the presets before "/dry" (when "/report=" came first) and one
  // from "/dry" on, built on the first.
  std::vector<std::unique_ptr<ChangeTracking>> tracking;
  // Shown the run's changes when it ends, for a caller that presents them
  // in a form of its own.
  std::function<void(const RunChanges&)> onChanges;

  // Starts recording sections, once.
  void Record(AppContext& app);
  // Starts tracking changes (a dry run from now on with `dryRun`).
  void Track(AppContext& app, bool dryRun);
  bool DryRun() const { return !tracking.empty() && tracking.back()->DryRun(); }
  // The services the next preset runs on, built in one order: the
  // application's journaled services, the overlays of "/dry" and the
  // recorders of the tracking over them, and the record as their observer.
  RunServices Services(const AppContext& app) const;
};

// What the presets changed since tracking began; the tracking ends, so the
// services of the runs made before are gone.
RunChanges CollectChanges(TRunOptions& options);

// The file system the program's own outputs (the "/log=" files, the report)
// are written to: the host's own, below the journal and every overlay of a
// run, so a dry run writes them too and no journal entry records them.
FileSystem& OutputFiles(const AppContext& app);

// After the presets: the problems "/check" found go to standard output, a dry run's change report goes to standard output, the
// report document to its file (a failure to write it is told on standard
// error). Gives the exit code: 1 when "/check" found a problem, 1 with "/strict" when a preset could not be
// read, a section failed or was refused, a log could not be written or the
// journal could not record a change, or when the report could not be
// written; else 0.
int FinishRun(AppContext& app, TRunOptions& options);

}  // namespace zv
