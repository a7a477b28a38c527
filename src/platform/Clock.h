#pragma once
// Time, as a service so that waits in tests cost nothing.

#include <cstdint>

namespace zv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Milliseconds from an arbitrary start, never going back.
  virtual uint64_t NowMilliseconds() = 0;
};

Clock& SystemClock();

}  // namespace zv
