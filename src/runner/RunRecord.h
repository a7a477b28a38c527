#pragma once
// The record of a run for its report: each preset with its sections, each
// section's outcome and the log lines it wrote.

#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "interpreter/RunObserver.h"

namespace zv {

// In rising weight: a section takes the heaviest outcome of its messages.
enum class SectionOutcome { kDone, kSkipped, kForbidden, kNotImplemented, kFailed };

// "done", "skipped", "forbidden", "not implemented", "failed".
const wchar_t* OutcomeName(SectionOutcome outcome);
// What a numbered log message says about its section.
SectionOutcome OutcomeOfMessage(int number);

struct SectionRecord {
  std::wstring name;
  SectionOutcome outcome = SectionOutcome::kDone;
  std::vector<std::wstring> log;
};

struct PresetRecord {
  std::wstring file;  // the preset's file path
  bool unreadable = false;
  std::vector<std::wstring> log;  // the lines outside its sections
  std::vector<SectionRecord> sections;
};

class RunRecord : public RunObserver, public LogSink {
 public:
  // Starts recording the lines of `app`'s log; stops when destroyed. A run
  // files them under its presets and sections when its services name this
  // record as their observer.
  explicit RunRecord(AppContext& app);
  ~RunRecord() override;
  RunRecord(const RunRecord&) = delete;
  RunRecord& operator=(const RunRecord&) = delete;

  const std::vector<PresetRecord>& Presets() const { return presets_; }
  // True when a preset could not be read or a section failed, was not
  // implemented or was forbidden.
  bool AnyRefused() const;

  void OnPresetStart(const TPresetInfo& preset) override;
  void OnSectionStart(const std::wstring& name) override;
  void OnSectionEnd() override { inSection_ = false; }
  void OnLogMessage(int number) override;
  void OnLogLine(const std::wstring& line) override;

 private:
  AppContext& app_;
  std::vector<PresetRecord> presets_;
  bool inSection_ = false;
};

}  // namespace zv
