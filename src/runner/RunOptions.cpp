/*
 * Gathers what the switches of a run ask for and settles it when the run ends. Track stacks one
 * change tracking on another, and Services hands the next preset the services of the newest one,
 * with the record as observer. Services taken before a Track do not pass through the new tracking,
 * so they are asked for anew. FinishRun then collects the changes, prints or writes them and turns
 * the outcome into an exit code.
 */
#include "runner/RunOptions.h"

#include <algorithm>

#include "runner/JsonReport.h"
#include "journal/Journal.h"
#include "platform/Console.h"
#include "platform/Text.h"

namespace zv {

namespace {

// The journaled services with the newest tracking in front.
RunServices TrackedServices(const AppContext& app, const TRunOptions& options) {
  return options.tracking.empty() ? JournaledServices(app) : options.tracking.back()->Services();
}

}  // namespace

void TRunOptions::Record(AppContext& app) {
  if (!record) record = std::make_unique<RunRecord>(app);
}

void TRunOptions::Track(AppContext& app, bool dryRun) {
  Record(app);
  // "/report=" and then "/dry" gives two trackings, the dry one built on the first. "/dry" and
  // then "/report=" keeps the single dry one, as it already tracks changes.
  if (!tracking.empty() && (!dryRun || DryRun())) return;
  tracking.push_back(std::make_unique<ChangeTracking>(app, TrackedServices(app, *this), dryRun));
}

RunServices TRunOptions::Services(const AppContext& app) const {
  RunServices services = TrackedServices(app, *this);
  services.observer = record.get();
  return services;
}

FileSystem& OutputFiles(const AppContext& app) { return app.Host.files(); }

RunChanges CollectChanges(TRunOptions& options) {
  RunChanges changes;
  for (const auto& tracking : options.tracking) changes.Append(tracking->Changes());
  // Gone in reverse order, as each is built on the one before.
  while (!options.tracking.empty()) options.tracking.pop_back();
  return changes;
}

int FinishRun(AppContext& app, TRunOptions& options) {
  if (options.checked) {
    for (const std::wstring& problem : options.problems) WriteStdout(problem + L"\n");
    return options.problems.empty() ? 0 : 1;
  }
  // Read before CollectChanges, which empties the list that DryRun looks at.
  const bool dryRun = options.DryRun();
  const RunChanges changes = CollectChanges(options);
  if (options.onChanges) options.onChanges(changes);

  if (dryRun) WriteStdout(FormatChangeReport(changes));
  const bool logFailed = std::any_of(options.logFiles.begin(), options.logFiles.end(),
                                     [](const LogFileSink* log) { return log->Failed(); });
  const bool journalFailed = app.RunJournal && app.RunJournal->Failed();
  const bool strictFailed =
      options.strict && ((options.record && options.record->AnyRefused()) || logFailed || journalFailed);
  int exitCode = options.failed || strictFailed ? 1 : 0;
  if (!options.reportPath.empty()) {
    // OpenReport sets the path and calls Track, which makes the record, so the pointer is not null
    // here.
    const std::string json = FormatJsonReport(*options.record, changes, dryRun);
    if (options.reportPath == kStandardOutput) {
      WriteStdout(Utf8ToWide(json));
    } else if (!OutputFiles(app).WriteFileAtomic(options.reportPath, json)) {
      WriteStderr(L"zarvo: the report could not be written to " + options.reportPath + L"\n");
      exitCode = 1;
    }
  }
  options.record.reset();
  return exitCode;
}

}  // namespace zv
