#pragma once
// A log sink that keeps every line, for tests that check exact log lines:
// app.Progress.AddSink(&sink).

#include <string>
#include <vector>

#include "progress/ProgressUnit.h"

namespace zv::test {

class RecordingSink : public LogSink {
 public:
  void OnLogLine(const std::wstring& line) override { lines.push_back(line); }
  std::vector<std::wstring> lines;
};

}  // namespace zv::test
