#pragma once
// A clock whose sleeps cost nothing: time moves only when something sleeps.

#include <cstdint>
#include <vector>

#include "platform/Clock.h"

namespace zv::test {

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

}  // namespace zv::test
