#include "journal/JournalActions.h"

#include <algorithm>

namespace zv {
namespace {

class NotingHandle : public ProcessHandle {
 public:
  NotingHandle(JournalProcesses& owner, ProcessId id, std::unique_ptr<ProcessHandle> inner)
      : owner_(owner), id_(id), inner_(std::move(inner)) {}
  bool HasEnded() override { return inner_->HasEnded(); }
  void Terminate() override {
    owner_.Note(L"ended", id_);
    inner_->Terminate();
  }

 private:
  JournalProcesses& owner_;
  ProcessId id_;
  std::unique_ptr<ProcessHandle> inner_;
};

void NoteAction(JournalEntry* entry, const wchar_t* what, const std::wstring& target, const std::wstring& more) {
  if (entry) entry->Append({JournalKind::kProcess, {what, target, more}});
}

}  // namespace

ProcessId JournalProcesses::FindProcessByPath(const std::wstring& path) {
  const ProcessId id = inner_.FindProcessByPath(path);
  if (id != kNoProcess) found_.emplace_back(id, path);
  return id;
}

std::unique_ptr<ProcessHandle> JournalProcesses::OpenProcessHandle(ProcessId id) {
  auto handle = inner_.OpenProcessHandle(id);
  if (!handle) return nullptr;
  return std::make_unique<NotingHandle>(*this, id, std::move(handle));
}

void JournalProcesses::Note(const wchar_t* what, ProcessId id) {
  const auto it = std::find_if(found_.rbegin(), found_.rend(), [&](const auto& entry) { return entry.first == id; });
  NoteAction(entry_(), what, it == found_.rend() ? std::to_wstring(id) : it->second, {});
}

void JournalProcesses::RequestClose(ProcessId id, int32_t waitMilliseconds) {
  Note(L"closed", id);
  inner_.RequestClose(id, waitMilliseconds);
}

bool JournalProcesses::StartProgram(const std::wstring& program, const std::wstring& parameters) {
  NoteAction(entry_(), L"started", program, parameters);
  return inner_.StartProgram(program, parameters);
}

void JournalShell::ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) {
  NoteAction(entry_(), verb.empty() ? L"opened" : verb.c_str(), file, parameters);
  inner_.ExecuteVerb(verb, file, parameters);
}

}  // namespace zv
