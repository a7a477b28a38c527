/*
 * Stands in front of the process, shell and message box services, noting actions in the caller's
 * list and, in a dry run, holding back the act itself. FindProcessByPath remembers the path behind
 * each id it returns, because a later close or end gets only the id. A dry run puts closed and
 * ended ids in released_, which both the search and the handles consult.
 */
#include "engine/ActionRecorders.h"

#include <algorithm>

#include "platform/TextMessageBox.h"

namespace zv {
namespace {

// Hands calls to the real process and notes an end; in a dry run it ends
// nothing and reads as ended once the run asked the process to go.
class RecordingHandle : public ProcessHandle {
 public:
  // Holds a reference to the recorder, so the handle must not outlive it.
  RecordingHandle(ProcessRecorder& recorder, ProcessId id, std::unique_ptr<ProcessHandle> inner)
      : recorder_(recorder), id_(id), inner_(std::move(inner)) {}

  bool HasEnded() override { return recorder_.Released(id_) || inner_->HasEnded(); }
  void Terminate() override {
    recorder_.NoteEnd(id_);
    if (!recorder_.DryRun()) inner_->Terminate();
  }

 private:
  ProcessRecorder& recorder_;
  ProcessId id_;
  std::unique_ptr<ProcessHandle> inner_;
};

}  // namespace

// An id that FindProcessByPath did not return is named by its decimal number.
std::wstring ProcessRecorder::PathOf(ProcessId id) const {
  const auto it = std::find_if(found_.begin(), found_.end(), [&](const auto& entry) { return entry.first == id; });
  return it == found_.end() ? std::to_wstring(id) : it->second;
}

ProcessId ProcessRecorder::FindProcessByPath(const std::wstring& path) {
  const ProcessId id = inner_.FindProcessByPath(path);
  // In a dry run the process is still running and can be found again; without this test, a caller
  // that searches until nothing is left would not finish.
  if (id != kNoProcess && Released(id)) return kNoProcess;
  if (id != kNoProcess) found_.emplace_back(id, path);
  return id;
}

std::unique_ptr<ProcessHandle> ProcessRecorder::OpenProcessHandle(ProcessId id) {
  auto handle = inner_.OpenProcessHandle(id);
  if (!handle) return nullptr;
  return std::make_unique<RecordingHandle>(*this, id, std::move(handle));
}

void ProcessRecorder::RequestClose(ProcessId id, int32_t waitMilliseconds) {
  actions_.push_back({ProcessAction::kClose, PathOf(id), {}, {}});
  if (DryRun()) released_.insert(id);
  else inner_.RequestClose(id, waitMilliseconds);
}

// Only notes the end; the real one is left to RecordingHandle::Terminate.
void ProcessRecorder::NoteEnd(ProcessId id) {
  actions_.push_back({ProcessAction::kEnd, PathOf(id), {}, {}});
  if (DryRun()) released_.insert(id);
}

bool ProcessRecorder::StartProgram(const std::wstring& program, const std::wstring& parameters) {
  // A start that fails is not noted. A dry run counts it as started when the program file exists.
  const bool started = DryRun() ? dryRunFiles_->FileExists(program) : inner_.StartProgram(program, parameters);
  if (started) actions_.push_back({ProcessAction::kStart, program, parameters, {}});
  return started;
}

void ShellRecorder::ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
  actions_.push_back({ProcessAction::kShell, file, parameters, verb});
  if (!dryRun_) inner_.ExecuteVerb(verb, file, parameters);
}

std::wstring DryRunMessageBoxLine(const std::wstring& caption, uint32_t style) {
  const std::wstring button = MessageBoxButtons(style)[MessageBoxDefaultButton(style)];
  return L" > Dry run: message box \"" + caption + L"\" not shown; its default button \"" + button +
         L"\" is taken.";
}

void DryRunDialogs::ShowMessageBox(const std::wstring&, const std::wstring& caption, uint32_t style) {
  app_.AddLogLine(0, DryRunMessageBoxLine(caption, style));
}

}  // namespace zv
