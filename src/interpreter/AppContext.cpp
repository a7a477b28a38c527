/*
 * Sets up the interpreter's shared state and passes numbered messages to Progress and the log.
 */
#include "interpreter/AppContext.h"

#include "config/MainConfiguration.h"

namespace zv {

// Settings are built from the member Host, as the parameter has been moved from.
AppContext::AppContext(HostContext host)
    : Host(std::move(host)),
      MainSettings(NewEmptyMainSettings(Host)),
      Language(EnglishLanguage()),
      Progress(Language.LogMessages) {}

void AppContext::AddOwnedSink(std::unique_ptr<LogSink> sink) {
  // The raw pointer is taken before the move empties sink.
  Progress.AddSink(sink.get());
  ownedSinks_.push_back(std::move(sink));
}

void AppContext::LogMessage(int number, const std::wstring& argument) {
  Progress.NoteLogMessage(number);
  AddLogLine(0, FormatLogMessage(Language.LogMessages[static_cast<size_t>(number)], argument));
}

void AppContext::ReportFailedFile(const std::wstring& file) { LogMessage(lmActionFailed, file); }

}  // namespace zv
