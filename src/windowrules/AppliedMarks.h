#pragma once
// The window's marks on presets that are in effect already: the check runs
// on a thread of its own, so the window never waits for it, and a check
// that the window no longer wants (the tree was refilled, the window
// closes) ends without telling anything more. The same pass finds each
// preset's problems for the information pane, off the window's thread too.

#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "runner/AppliedState.h"

namespace zv {

class AppliedMarksCheck {
 public:
  // Told on the checking thread, once per preset in list order, with the
  // preset's index in the list.
  using Report = std::function<void(size_t index, bool inEffect)>;

  // Copies what it needs of `app` here, on the caller's thread, and starts.
  AppliedMarksCheck(const AppContext& app, std::vector<TPresetLocation> presets, Report report);
  // Cancels: the preset being checked is finished, nothing is reported
  // after the destructor began, and it returns when the thread has ended.
  ~AppliedMarksCheck();
  AppliedMarksCheck(const AppliedMarksCheck&) = delete;
  AppliedMarksCheck& operator=(const AppliedMarksCheck&) = delete;

  // Returns when every preset was checked.
  void Wait();
  // The problems /check would report of the preset at `index`; filled
  // before its report is made, empty before.
  std::vector<TPresetProblem> Problems(size_t index);

 private:
  void Run(const std::stop_token& stop);

  AppliedStateChecker checker_;
  const std::vector<TPresetLocation> presets_;
  const Report report_;
  // Held while reporting, so that a cancel never overlaps a report, and
  // while problems_ is read or written.
  std::mutex reporting_;
  std::vector<std::vector<TPresetProblem>> problems_;
  std::jthread thread_;  // last: starts once everything above is ready
};

}  // namespace zv
