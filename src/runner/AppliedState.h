#pragma once
// Whether a preset is in effect already: a dry run of it, with the action
// lists Apply runs around it, changes nothing and no section of it fails.
// The check runs in a context of its own, so the application's log, its
// log files and its message boxes never see it, and it can run on a thread
// of its own while the application goes on.

#include <string>
#include <vector>

#include "config/Catalogue.h"
#include "interpreter/AppContext.h"
#include "interpreter/RunServices.h"
#include "runner/ChangeReport.h"
#include "runner/PresetCheck.h"
#include "platform/Clock.h"

namespace zv {

struct TPresetLocation {
  std::wstring categoryFolder;  // ends with a separator; empty for a free preset
  std::wstring file;
};

// Every preset of the catalogue in the order the tree shows them: the free
// presets of `lists`, then each category's.
std::vector<TPresetLocation> CataloguePresets(const AppContext& app, const TCatalogueLists& lists);

struct TPresetCheck {
  RunChanges changes;
  // The preset could not be read, or a section failed or is not
  // implemented. A forbidden or skipped section is no failure: Apply would
  // leave its target as it is too.
  bool failed = false;
  std::vector<std::wstring> log;

  bool InEffect() const { return !failed && !changes.Any(); }
};

// A copy of an application for checks: its host, settings and language,
// with a log of its own that only collects lines, and services of its own
// built from the platform's: no journal, and a clock that skips every wait
// (a dry run has nothing to wait for). Each check is a dry run on them.
// Made on the application's thread; used on one thread at a time
// afterwards.
class AppliedStateChecker {
 public:
  explicit AppliedStateChecker(const AppContext& app);
  AppliedStateChecker(const AppliedStateChecker&) = delete;
  AppliedStateChecker& operator=(const AppliedStateChecker&) = delete;

  TPresetCheck Check(const TPresetLocation& preset);
  // What /check would report of the preset and the files it includes.
  std::vector<TPresetProblem> Problems(const TPresetLocation& preset);

 private:
  class SkippingClock : public Clock {
   public:
    void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }
    uint64_t NowMilliseconds() override { return now_; }

   private:
    uint64_t now_ = 0;
  };

  std::shared_ptr<TCategoryInfo> CategoryOf(const TPresetLocation& preset);

  SkippingClock clock_;
  AppContext app_;
  RunServices services_;
  std::wstring categoryFolder_;
  std::shared_ptr<TCategoryInfo> category_;
};

// "/status": one line per preset of the catalogue, "applied" or "not
// applied" and the preset as "/a" names it (category folder and file name)
// or, for a free preset, its path.
std::wstring FormatPresetStatus(const AppContext& app, const TCatalogueLists& lists);

}  // namespace zv
