#pragma once
// Told where a run is, so that a record of it can file each log line and
// message (which it gets as a sink of the log) under its preset and section.

#include <string>

namespace zv {

struct TPresetInfo;

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void OnPresetStart(const TPresetInfo& preset) = 0;
  virtual void OnSectionStart(const std::wstring& name) = 0;
  virtual void OnSectionEnd() = 0;
};

}  // namespace zv
