/*
 * Keeps two kinds of time apart: a steady count for waits and intervals, unrelated to the
 * calendar, and the system's calendar seconds, which UtcTimeText turns into text. The steady clock
 * inherits its calendar reading from the base class.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace zv {
namespace {

class SteadyClock : public Clock {
 public:
  void Sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  uint64_t NowMilliseconds() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  }
};

}  // namespace

int64_t Clock::UtcSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::wstring UtcTimeText(int64_t utcSeconds, TimeOfDay precision) {
  using namespace std::chrono;
  const sys_seconds time{seconds(utcSeconds)};
  // Rounds towards the earlier day, so the time of day is never negative: -1 gives 1969-12-31 and
  // 23:59:59.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  wchar_t text[40];
  std::swprintf(text, std::size(text), L"%04d-%02u-%02u %02ld:%02ld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()));
  // Copied out here because the buffer is used again for the seconds. Without them the text is
  // cut, not rounded up to the next minute.
  std::wstring result = text;
  if (precision == TimeOfDay::kSeconds) {
    std::swprintf(text, std::size(text), L":%02ld", static_cast<long>(clock.seconds().count()));
    result += text;
  }
  return result + L" UTC";
}

Clock& SystemClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace zv
