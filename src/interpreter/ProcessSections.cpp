#include "interpreter/ProcessSections.h"

#include <algorithm>

#include "foundation/PathUtils.h"
#include "foundation/TableRows.h"
#include "platform/Clock.h"
#include "platform/ShellService.h"

namespace zv {
namespace {

// How often a close wait looks whether the process has ended.
constexpr uint32_t kPollMilliseconds = 20;

struct ProgramCall {
  std::wstring program;
  std::wstring parameters;
};

// The program field, or DefaultFile as it stands when the field is empty
// (its parameters field is then not read).
bool CutProgram(AppContext& app, std::wstring& rest, const std::wstring& defaultFile, ProgramCall& call) {
  call.program = CutField(rest);
  if (call.program.empty()) {
    if (defaultFile.empty()) app.LogMessage(lmNoFileName);
    call.program = defaultFile;
    return !defaultFile.empty();
  }
  ExpandEnvironment(call.program, app.Host.env());
  if (!rest.empty()) {
    call.parameters = CutField(rest);
    ExpandEnvironment(call.parameters, app.Host.env());
  }
  return true;
}

// True when the process ended within `waitMilliseconds`. Without a clock
// nothing can be waited for, so only the first look counts.
bool WaitForEnd(Clock* clock, ProcessHandle& process, int32_t waitMilliseconds) {
  if (process.HasEnded()) return true;
  if (!clock || waitMilliseconds == 0) return false;
  const uint64_t start = clock->NowMilliseconds();
  for (;;) {
    const uint64_t waited = clock->NowMilliseconds() - start;
    if (waitMilliseconds > 0 && waited >= static_cast<uint64_t>(waitMilliseconds)) return false;
    const uint64_t left = waitMilliseconds > 0 ? waitMilliseconds - waited : kPollMilliseconds;
    clock->Sleep(static_cast<uint32_t>(std::min<uint64_t>(left, kPollMilliseconds)));
    if (process.HasEnded()) return true;
  }
}

void StartVariant(PresetRun& run, ProcessService& processes, const ProgramCall& call) {
  StartProgram(run.app, processes, call.program, call.parameters);
}

void QuitVariant(PresetRun& run, ProcessService& processes, const ProgramCall& call) {
  const ProcessId id = processes.FindProcessByPath(call.program);
  if (id != kNoProcess) CloseProcessGracefully(run, processes, id);
}

void RestartVariant(PresetRun& run, ProcessService& processes, const ProgramCall& call) {
  QuitVariant(run, processes, call);
  StartVariant(run, processes, call);
}

void TerminateVariant(PresetRun&, ProcessService& processes, const ProgramCall& call) {
  const ProcessId id = processes.FindProcessByPath(call.program);
  if (id == kNoProcess) return;
  if (auto process = processes.OpenProcessHandle(id)) process->Terminate();
}

struct ExecutableVariant {
  wchar_t letter;
  void (*run)(PresetRun&, ProcessService&, const ProgramCall&);
};
constexpr ExecutableVariant kExecutableVariants[] = {
    {L'e', StartVariant}, {L'q', QuitVariant}, {L'r', RestartVariant}, {L't', TerminateVariant}};

// The program is an executable, found by its path: relative paths are taken
// from DefaultDirectory, not from the search path.
void RunExecutable(PresetRun& run, wchar_t variant, ProgramCall call, const std::wstring& defaultDirectory) {
  const ExecutableVariant* row = RowOf(kExecutableVariants, variant);
  if (!row) {
    run.app.LogMessage(lmNotImplemented);
    return;
  }
  ProcessService* processes = run.Services().processes;
  if (!processes) return;
  if (!IsAbsolutePath(call.program)) call.program = defaultDirectory + call.program;
  row->run(run, *processes, call);
}

struct ShellVerb {
  wchar_t letter;
  const wchar_t* verb;
};
constexpr ShellVerb kShellVerbs[] = {{L'e', L"edit"},  {L'f', L"find"}, {L'o', L"open"},
                                     {L'p', L"print"}, {L's', L""},     {L'x', L"explore"}};

// The shell interprets the file itself, a relative one included.
void HandToShell(PresetRun& run, wchar_t variant, ProgramCall call, const std::wstring&) {
  const ShellVerb* row = RowOf(kShellVerbs, variant);
  if (!row) {
    run.app.LogMessage(lmNotImplemented);
    return;
  }
  if (ShellService* shell = run.Services().shell) shell->ExecuteVerb(row->verb, call.program, call.parameters);
}

struct Operation {
  wchar_t letter;
  void (*run)(PresetRun&, wchar_t variant, ProgramCall call, const std::wstring& defaultDirectory);
};
constexpr Operation kOperations[] = {{L'e', RunExecutable}, {L's', HandToShell}};

}  // namespace

void ProcessProcessSection(SectionCall& section) {
  AppContext& app = section.app();
  const std::wstring& command = section.command;
  if (command.size() < 3) {
    app.LogMessage(lmNoTypeOfSection);
    return;
  }
  ProgramCall call;
  if (!CutProgram(app, section.rest, section.defaultFile, call)) return;
  if (const Operation* operation = RowOf(kOperations, command[1]))
    operation->run(section.run, command[2], std::move(call), section.defaultDirectory);
  else
    app.LogMessage(lmNotImplemented);
}

void CloseProcessGracefully(const PresetRun& run, ProcessService& processes, ProcessId id) {
  AppContext& app = run.app;
  const TMainConfiguration& settings = app.MainSettings->Configuration;
  const auto process = processes.OpenProcessHandle(id);
  processes.RequestClose(id, settings.CloseProcessWait);
  if (!process || WaitForEnd(run.Services().clock, *process, settings.CloseProcessWait)) return;
  app.LogMessage(lmProcessNotCompleted);
  if (!settings.TerminateAfterWait) return;
  app.LogMessage(lmTerminatingProcess);
  process->Terminate();
}

void StartProgram(AppContext& app, ProcessService& processes, const std::wstring& program,
                  const std::wstring& parameters) {
  if (!processes.StartProgram(program, parameters)) app.LogMessage(lmFailedToCreateProcess, program);
}

}  // namespace zv
