/*
 * Keeps the progress model and spreads its changes: sinks get a line first, then, once the window
 * has been shown, the text, bar and title are updated and the view is told.
 */
#include "progress/ProgressUnit.h"

#include <algorithm>

namespace zv {

void TProgressLog::AddLogLine(int32_t step, const std::wstring& text) {
  for (LogSink* sink : sinks_) sink->OnLogLine(text);
  if (!shown_) return;
  lines_.push_back(text);
  text_ += text;
  text_ += L"\r\n";
  MoveBar(step);
}

void TProgressLog::CompleteProgress() {
  if (shown_) MoveBar(100);
}

void TProgressLog::MoveBar(int32_t step) {
  // Added in 64 bits, so a large step cannot overflow before the clamp: 90 + 20 stops at 100.
  position_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{position_} + step, 0, 100));
  title_ = messages_[lmCompleted] + L" " + std::to_wstring(position_) + L"%";
  if (view_) view_->OnProgressChanged();
}

void TProgressLog::ClearLog() {
  lines_.clear();
  text_.clear();
  if (view_) view_->OnProgressChanged();
}

void TProgressLog::ShowProgressWindow() {
  shown_ = true;
  position_ = 0;
  if (view_) view_->OnProgressChanged();
}

}  // namespace zv
