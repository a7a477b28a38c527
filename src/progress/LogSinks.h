#pragma once
// Where the command line sends the log of a run (the /log= switch).

#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "progress/ProgressUnit.h"

namespace zv {

// Appends every line to a file as UTF-8, each line at once, so the log of a
// run that is cut short keeps what happened until then. The file is opened
// when the sink is made, without waiting for a reader when it is a FIFO.
// The first time it cannot be opened or a line cannot be written, that is
// said on standard error; the lines after it are dropped.
class LogFileSink : public LogSink {
 public:
  LogFileSink(FileSystem& files, std::wstring path);
  void OnLogLine(const std::wstring& line) override;
  bool Failed() const { return !file_; }

 private:
  void Fail();

  std::wstring path_;
  std::unique_ptr<AppendFile> file_;
};

// Writes every line to standard output.
class StdoutLogSink : public LogSink {
 public:
  void OnLogLine(const std::wstring& line) override;
};

}  // namespace zv
