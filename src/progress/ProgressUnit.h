#pragma once
// The progress log as a model: lines, bar position and title. The progress
// window only renders it; the command line hands its lines to a sink.

#include <cstdint>
#include <string>
#include <vector>

#include "progress/LogMessages.h"

namespace zv {

// Receives every log line, whether or not a progress window is shown.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void OnLogLine(const std::wstring& line) = 0;
  // The number of a numbered log message, just before its line.
  virtual void OnLogMessage(int /*number*/) {}
};

// Told after each change of the model (the window repaints and pumps its
// messages here).
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual void OnProgressChanged() = 0;
};

class TProgressLog {
 public:
  // `messages` supplies message 0 for the title; it must outlive the log.
  explicit TProgressLog(const TLogMessages& messages) : messages_(messages) {}

  // Sinks always get the line. The model itself changes only once the
  // progress window has been shown: the line is appended, the bar moves by
  // `step` within 0..100, and the title becomes "<message 0> <position>%".
  void AddLogLine(int32_t step, const std::wstring& text);
  // Tells the sinks the number of the message whose line comes next.
  void NoteLogMessage(int number) {
    for (LogSink* sink : sinks_) sink->OnLogMessage(number);
  }
  void ClearLog();
  // Fills the bar and its title without a line: the end of a run that has no
  // closing message of its own, such as an undo.
  void CompleteProgress();
  // What showing the progress window does to the model: the bar goes back to
  // 0 and lines are collected from now on.
  void ShowProgressWindow();

  bool ProgressWindowShown() const { return shown_; }
  int32_t Position() const { return position_; }
  const std::wstring& Title() const { return title_; }
  // Every line followed by CR LF, as the log box shows them.
  const std::wstring& Text() const { return text_; }
  const std::vector<std::wstring>& Lines() const { return lines_; }

  void AddSink(LogSink* sink) { sinks_.push_back(sink); }
  void RemoveSink(LogSink* sink) { std::erase(sinks_, sink); }
  void SetView(ProgressView* view) { view_ = view; }

 private:
  // The bar moves by `step` within 0..100 and the title follows.
  void MoveBar(int32_t step);

  const TLogMessages& messages_;
  bool shown_ = false;
  int32_t position_ = 0;
  std::wstring title_;
  std::wstring text_;
  std::vector<std::wstring> lines_;
  std::vector<LogSink*> sinks_;
  ProgressView* view_ = nullptr;
};

}  // namespace zv
