/*
 * Lets a dry run look real to its caller: DryRunProcesses keeps a set of released process ids,
 * which its lookups and the handles it gives out both consult, while DryRunDialogs turns a message
 * box into a log line.
 */
#include "wrappers/ActionRecorders.h"

#include "platform/TextMessageBox.h"

namespace zv {
namespace {

// The real process, which a dry run only pretends to end.
class DryRunHandle : public ProcessHandleWrapper {
 public:
  // Holds a reference to the owner, so the DryRunProcesses object must outlive the handles it
  // opened.
  DryRunHandle(DryRunProcesses& owner, ProcessId id, std::unique_ptr<ProcessHandle> inner)
      : ProcessHandleWrapper(std::move(inner)), owner_(owner), id_(id) {}
  // A process released through any handle or by RequestClose reads as ended here too; otherwise
  // its real state counts.
  bool HasEnded() override { return owner_.Released(id_) || inner_->HasEnded(); }
  void Terminate() override { owner_.Release(id_); }

 private:
  DryRunProcesses& owner_;
  ProcessId id_;
};

}  // namespace

ProcessId DryRunProcesses::FindProcessByPath(const std::wstring& path) {
  const ProcessId id = inner_.FindProcessByPath(path);
  return id != kNoProcess && Released(id) ? kNoProcess : id;
}

std::unique_ptr<ProcessHandle> DryRunProcesses::OpenProcessHandle(ProcessId id) {
  auto handle = inner_.OpenProcessHandle(id);
  if (!handle) return nullptr;
  return std::make_unique<DryRunHandle>(*this, id, std::move(handle));
}

std::wstring DryRunMessageBoxLine(const std::wstring& caption, uint32_t style) {
  const std::wstring button = MessageBoxButtons(style)[MessageBoxDefaultButton(style)];
  return L" > Dry run: message box \"" + caption + L"\" not shown; its default button \"" + button +
         L"\" is taken.";
}

void DryRunDialogs::ShowMessageBox(const std::wstring&, const std::wstring& caption, uint32_t style) {
  log_(DryRunMessageBoxLine(caption, style));
}

}  // namespace zv
