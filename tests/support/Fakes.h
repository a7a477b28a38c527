#pragma once
// Fake services for tests and fuzz targets: each records what it was asked
// and does nothing on the host.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ShellService.h"

namespace zv::test {

// A clock whose sleeps cost nothing: time moves only when something sleeps.
class FakeClock : public Clock {
 public:
  void Sleep(uint32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds;
  }
  uint64_t NowMilliseconds() override { return now; }

  std::vector<uint32_t> sleeps;
  uint64_t now = 0;
};

struct Box {
  std::wstring text;
  std::wstring caption;
  uint32_t style;
  bool operator==(const Box&) const = default;
};

// Every message box is recorded, none is shown.
class FakeDialogService : public DialogService {
 public:
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override {
    boxes.push_back({text, caption, style});
  }
  std::vector<Box> boxes;
};

// Every verb is recorded as "shell verb|file|parameters", none is carried out.
class FakeShellService : public ShellService {
 public:
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override {
    calls.push_back(L"shell " + verb + L"|" + file + L"|" + parameters);
  }
  std::vector<std::wstring> calls;
};

}  // namespace zv::test
