#pragma once
// The p family: programs and the shell.

#include "interpreter/SectionProcessor.h"
#include "platform/ProcessService.h"

namespace zv {

extern const SectionFamily kProcessFamily;

// Asks process `id` to close, waits up to the program-wide CloseProcessWait
// (0: not at all, negative: without limit) on the run's clock and, when it
// is still running,
// logs message 10 and, with TerminateAfterWait, message 11 and terminates it.
// A process that cannot be opened is still asked, but neither waited for nor
// terminated.
void CloseProcessGracefully(const PresetRun& run, ProcessService& processes, ProcessId id);

// Starts the program without waiting for it; logs message 19 when it fails.
void StartProgram(AppContext& app, ProcessService& processes, const std::wstring& program,
                  const std::wstring& parameters);

}  // namespace zv
