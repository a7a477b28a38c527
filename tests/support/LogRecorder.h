#pragma once
// Records what an application logs: every line, and, once the progress
// window model is shown, the bar position after each line.

#include <string>
#include <vector>

#include "progress/ProgressUnit.h"

namespace zv::test {

class LogRecorder : public LogSink, public ProgressView {
 public:
  explicit LogRecorder(TProgressLog& log) : log_(log) {
    log.AddSink(this);
    log.SetView(this);
  }
  void OnLogLine(const std::wstring& line) override { lines.push_back(line); }
  void OnProgressChanged() override {
    if (log_.Lines().size() > positions.size()) positions.push_back(log_.Position());
  }

  std::vector<std::wstring> lines;
  std::vector<int32_t> positions;

 private:
  TProgressLog& log_;
};

}  // namespace zv::test
