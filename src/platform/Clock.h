#pragma once
// Time, as a service so that waits in tests cost nothing.

#include <cstdint>
#include <string>

namespace zv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Milliseconds from an arbitrary start, never going back.
  virtual uint64_t NowMilliseconds() = 0;
  // Seconds since 1970-01-01 00:00 UTC: the time the program writes down.
  virtual int64_t UtcSeconds();
};

Clock& SystemClock();

// How the journal and captures write a time: "2026-12-16 03:12 UTC", or
// with seconds "2026-12-16 03:12:45 UTC".
enum class TimeOfDay { kMinutes, kSeconds };
std::wstring UtcTimeText(int64_t utcSeconds, TimeOfDay precision);

}  // namespace zv
