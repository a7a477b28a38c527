#include "interpreter/ProcessSections.h"

#include <algorithm>

#include "foundation/PathUtils.h"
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

using ExecutableRun = void (*)(PresetRun&, ProcessService&, const ProgramCall&);

// The program is an executable, found by its path: relative paths are taken
// from DefaultDirectory, not from the search path.
template <ExecutableRun run>
void RunExecutable(SectionCall& section) {
  AppContext& app = section.app();
  ProgramCall call;
  ProcessService* processes = section.run.Services().processes;
  if (!CutProgram(app, section.rest, section.defaultFile, call) || !processes) return;
  if (!IsAbsolutePath(call.program)) call.program = section.defaultDirectory + call.program;
  run(section.run, *processes, call);
}

constexpr wchar_t kEditVerb[] = L"edit";
constexpr wchar_t kFindVerb[] = L"find";
constexpr wchar_t kOpenVerb[] = L"open";
constexpr wchar_t kPrintVerb[] = L"print";
constexpr wchar_t kDefaultVerb[] = L"";
constexpr wchar_t kExploreVerb[] = L"explore";

// The shell interprets the file itself, a relative one included.
template <const wchar_t* verb>
void HandToShell(SectionCall& section) {
  AppContext& app = section.app();
  ProgramCall call;
  ShellService* shell = section.run.Services().shell;
  if (CutProgram(app, section.rest, section.defaultFile, call) && shell) shell->ExecuteVerb(verb, call.program, call.parameters);
}

// "e" runs an executable, "s" hands a file to the shell; the letter after
// either says what to do.
constexpr SectionOperation kProcessOperations[] = {
    {L"ee", RunExecutable<StartVariant>},  {L"eq", RunExecutable<QuitVariant>}, {L"er", RunExecutable<RestartVariant>},
    {L"et", RunExecutable<TerminateVariant>}, {L"se", HandToShell<kEditVerb>},   {L"sf", HandToShell<kFindVerb>},
    {L"so", HandToShell<kOpenVerb>},       {L"sp", HandToShell<kPrintVerb>},    {L"ss", HandToShell<kDefaultVerb>},
    {L"sx", HandToShell<kExploreVerb>},
};

void RunOtherProcess(SectionCall& section) {
  AppContext& app = section.app();
  ProgramCall call;
  if (section.command.size() < 3)
    app.LogMessage(lmNoTypeOfSection);
  else if (CutProgram(app, section.rest, section.defaultFile, call))
    app.LogMessage(lmNotImplemented);
}

}  // namespace

const SectionFamily kProcessFamily{L'p', kProcessOperations, RunOtherProcess, 3, true, false};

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
