#pragma once
// The base of the process and shell wrappers that note what a run does to
// programs (the change recorder of a report, the journal): each close, end
// and start reaches a hook with the program's path, then the service below.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ProcessService.h"
#include "platform/ShellService.h"

namespace zv {

class WatchedProcesses : public ProcessService {
 public:
  explicit WatchedProcesses(ProcessService& inner) : inner_(inner) {}

  ProcessId FindProcessByPath(const std::wstring& path) final;
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) final;
  void RequestClose(ProcessId id, int32_t waitMilliseconds) final;
  bool StartProgram(const std::wstring& program, const std::wstring& parameters) final;

  // Told by the handles this service opened.
  void BeforeEndOf(ProcessId id) { BeforeEnd(PathOf(id)); }

 protected:
  virtual void BeforeClose(const std::wstring& path) = 0;
  virtual void BeforeEnd(const std::wstring& path) = 0;
  // Only once the program has started.
  virtual void Started(const std::wstring& program, const std::wstring& parameters) = 0;

 private:
  // The path the process was last found by (its id as text when it was not).
  std::wstring PathOf(ProcessId id) const;

  ProcessService& inner_;
  std::vector<std::pair<ProcessId, std::wstring>> found_;
};

// A shell that notes each hand-over (verb, file, parameters) before it
// passes it on.
class WatchedShell : public ShellService {
 public:
  using Note = std::function<void(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters)>;
  WatchedShell(ShellService& inner, Note note) : inner_(inner), note_(std::move(note)) {}
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override {
    note_(verb, file, parameters);
    inner_.ExecuteVerb(verb, file, parameters);
  }

 private:
  ShellService& inner_;
  Note note_;
};

}  // namespace zv
