#pragma once
// Where the command line sends the log of a run (the /log= switch).

#include <string>

#include "platform/FileSystem.h"
#include "progress/ProgressUnit.h"

namespace zv {

// Appends every line to a file as UTF-8, each line at once, so the log of a
// run that is cut short keeps what happened until then.
class LogFileSink : public LogSink {
 public:
  LogFileSink(FileSystem& files, std::wstring path) : files_(files), path_(std::move(path)) {}
  void OnLogLine(const std::wstring& line) override;

 private:
  FileSystem& files_;
  std::wstring path_;
};

// Writes every line to standard output.
class StdoutLogSink : public LogSink {
 public:
  void OnLogLine(const std::wstring& line) override;
};

}  // namespace zv
