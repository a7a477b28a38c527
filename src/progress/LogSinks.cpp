/*
 * Passes log lines on to a file or to standard output, adding the line end. After the first
 * failure the file sink holds no file, and that null pointer silences the later lines.
 */
#include "progress/LogSinks.h"

#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace zv {

LogFileSink::LogFileSink(FileSystem& files, std::wstring path)
    : path_(std::move(path)), file_(files.OpenAppendFile(path_)) {
  if (!file_) Fail();
}

void LogFileSink::OnLogLine(const std::wstring& line) {
  if (file_ && !file_->Append(WideToUtf8(line + kLineEnd))) Fail();
}

void LogFileSink::Fail() {
  file_.reset();
  WriteStderr(L"zarvo: the log could not be written to " + path_ + L"\n");
}

void StdoutLogSink::OnLogLine(const std::wstring& line) { WriteStdout(line + kLineEnd); }

}  // namespace zv
