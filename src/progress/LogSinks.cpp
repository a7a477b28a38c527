#include "progress/LogSinks.h"

#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace zv {

void LogFileSink::OnLogLine(const std::wstring& line) { files_.AppendToFile(path_, WideToUtf8(line + kLineEnd)); }

void StdoutLogSink::OnLogLine(const std::wstring& line) { WriteStdout(line + kLineEnd); }

}  // namespace zv
