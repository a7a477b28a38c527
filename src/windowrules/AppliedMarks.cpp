/*
 * Walks a list of presets on a worker thread, storing each one's problems before telling whether
 * it is in effect. Construction starts the walk. One mutex orders cancelling, storing and
 * reporting, while the slow checks run without it.
 */
#include "windowrules/AppliedMarks.h"

namespace zv {

AppliedMarksCheck::AppliedMarksCheck(const AppContext& app, std::vector<TPresetLocation> presets, Report report)
    : checker_(app), presets_(std::move(presets)), report_(std::move(report)), problems_(presets_.size()),
      thread_([this](const std::stop_token& stop) { Run(stop); }) {}

AppliedMarksCheck::~AppliedMarksCheck() {
  std::lock_guard lock(reporting_);
  thread_.request_stop();
  // The thread joins in thread_'s own destructor, after the lock is gone.
}

void AppliedMarksCheck::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::vector<TPresetProblem> AppliedMarksCheck::Problems(size_t index) {
  std::lock_guard lock(reporting_);
  return index < problems_.size() ? problems_[index] : std::vector<TPresetProblem>{};
}

void AppliedMarksCheck::Run(const std::stop_token& stop) {
  for (size_t i = 0; i < presets_.size() && !stop.stop_requested(); ++i) {
    const bool inEffect = checker_.Check(presets_[i]).InEffect();
    std::vector<TPresetProblem> problems = checker_.Problems(presets_[i]);
    std::lock_guard lock(reporting_);
    // Asked again under the lock: the destructor may have requested the stop during the check, and
    // no report may follow that.
    if (stop.stop_requested()) return;
    problems_[i] = std::move(problems);
    // Runs with the lock held, so a report that calls Problems would lock the same mutex twice.
    report_(i, inEffect);
  }
}

}  // namespace zv
