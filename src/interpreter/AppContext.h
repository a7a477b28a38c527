#pragma once
// The program-wide values of the engine: the host it runs on, the settings,
// the language, the log, the platform services and the journal. One per
// process, never changed by a run: each application of a preset adds a
// PresetRun with services built for it (RunServices). Passed to every engine
// operation, so tests can run many applications in one process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ZvTypeDefs.h"
#include "lang/Language.h"
#include "platform/HostContext.h"
#include "progress/LogMessages.h"
#include "progress/ProgressUnit.h"

namespace zv {

class Clock;
class DialogService;
class RegistryService;
class ProcessService;
class ShellService;
class Journal;

// The services of the platform, as the program was given them: each run
// builds its own in front of them. Not owned; a null service makes the
// commands that need it do nothing.
struct EngineServices {
  Clock* clock = nullptr;
  DialogService* dialogs = nullptr;
  RegistryService* registry = nullptr;
  ProcessService* processes = nullptr;
  ShellService* shell = nullptr;
};

class AppContext {
 public:
  explicit AppContext(HostContext host);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  HostContext Host;
  std::shared_ptr<TMainSettings> MainSettings;
  TProgramState State;
  // The interface texts. Language.LogMessages is the one source of the log
  // texts: the log reads them from there, so a language loaded at any time
  // (start-up, the Options page) takes effect at once.
  TLanguage Language;
  TProgressLog Progress;
  EngineServices Services;
  // Records what undoes each application of a preset of this program run
  // (its wrappers stand in front of Services in each run); not owned, null
  // for none.
  Journal* RunJournal = nullptr;

  // Keeps a sink alive for the whole run and hands it every log line.
  void AddOwnedSink(std::unique_ptr<LogSink> sink);

  void AddLogLine(int32_t step, const std::wstring& text) { Progress.AddLogLine(step, text); }
  // Writes Language.LogMessages[number] (formatted with `argument`) with step
  // 0; the sinks are told its number first.
  void LogMessage(int number, const std::wstring& argument = std::wstring());
  // Logs message 17 with a file that a command failed on: one it could not
  // read, save, copy or append to, or refused because it is no plain file
  // (a device, a FIFO, a folder). It fails the section in the run's record
  // (and so "/strict").
  void ReportFailedFile(const std::wstring& file);

 private:
  std::vector<std::unique_ptr<LogSink>> ownedSinks_;
};

}  // namespace zv
