/*
 * Turns the events of a run into a tree of presets, sections and log lines. The observer calls
 * open a preset or section and weigh its numbered messages, while log lines are filed under
 * whatever is open at that moment. inSection_ chooses between the last section and its preset, so
 * it may be true only while the last preset has a section. Events before the first preset are
 * dropped.
 */
#include "runner/RunRecord.h"

#include <algorithm>

#include "config/ZvTypeDefs.h"

namespace zv {
namespace {

struct MessageOutcome {
  int number;
  SectionOutcome outcome;
};
constexpr MessageOutcome kMessageOutcomes[] = {
    {lmErrorReadingPreset, SectionOutcome::kFailed},   {lmNoTypeOfSection, SectionOutcome::kFailed},
    {lmNotImplemented, SectionOutcome::kNotImplemented}, {lmNoFileName, SectionOutcome::kFailed},
    {lmNoSectionName, SectionOutcome::kFailed},        {lmNoNewName, SectionOutcome::kFailed},
    {lmProcessNotCompleted, SectionOutcome::kFailed},  {lmWrongArguments, SectionOutcome::kFailed},
    {lmFileExisted, SectionOutcome::kSkipped},         {lmFolderExisted, SectionOutcome::kSkipped},
    {lmForbiddenSection, SectionOutcome::kForbidden},  {lmNoAction, SectionOutcome::kFailed},
    {lmActionFailed, SectionOutcome::kFailed},         {lmProcessNotFound, SectionOutcome::kSkipped},
    {lmFailedToCreateProcess, SectionOutcome::kFailed}, {lmNoKeyName, SectionOutcome::kFailed},
    {lmNoParamName, SectionOutcome::kFailed},          {lmNoNewRegistryName, SectionOutcome::kFailed},
};

// Indexed by the enum's value, so the order must match SectionOutcome.
constexpr const wchar_t* kOutcomeNames[] = {L"done", L"skipped", L"forbidden", L"not implemented", L"failed"};

}  // namespace

const wchar_t* OutcomeName(SectionOutcome outcome) { return kOutcomeNames[static_cast<int>(outcome)]; }

SectionOutcome OutcomeOfMessage(int number) {
  for (const MessageOutcome& row : kMessageOutcomes)
    if (row.number == number) return row.outcome;
  // A number without a row leaves a section's outcome as it was, since kDone is the lightest.
  return SectionOutcome::kDone;
}

RunRecord::RunRecord(AppContext& app) : app_(app) { app.Progress.AddSink(this); }

RunRecord::~RunRecord() { app_.Progress.RemoveSink(this); }

bool RunRecord::AnyRefused() const {
  return std::any_of(presets_.begin(), presets_.end(), [](const PresetRecord& preset) {
    // Relies on the order of the enum: kNotImplemented and kFailed count as well, kSkipped does
    // not.
    return preset.unreadable || std::any_of(preset.sections.begin(), preset.sections.end(),
                       [](const SectionRecord& s) { return s.outcome >= SectionOutcome::kForbidden; });
  });
}

void RunRecord::OnPresetStart(const TPresetInfo& preset) {
  presets_.push_back({preset.FilePath, false, {}, {}});
  // If this stayed true, a line before the new preset's first section would reach for the back of
  // an empty list.
  inSection_ = false;
}

void RunRecord::OnSectionStart(const std::wstring& name) {
  if (presets_.empty()) return;
  presets_.back().sections.push_back({name, SectionOutcome::kDone, {}});
  inSection_ = true;
}

void RunRecord::OnLogMessage(int number) {
  if (presets_.empty()) return;
  if (!inSection_) {
    if (number == lmErrorReadingPreset) presets_.back().unreadable = true;
    return;
  }
  SectionOutcome& outcome = presets_.back().sections.back().outcome;
  // The outcome only rises: kSkipped and then kFailed gives kFailed, and a later kSkipped changes
  // nothing.
  outcome = std::max(outcome, OutcomeOfMessage(number));
}

void RunRecord::OnLogLine(const std::wstring& line) {
  if (presets_.empty()) return;
  PresetRecord& preset = presets_.back();
  (inSection_ ? preset.sections.back().log : preset.log).push_back(line);
}

}  // namespace zv
