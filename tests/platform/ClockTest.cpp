/*
 * Checks the UTC text made from seconds since 1970.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace zv {
namespace {

TEST(UtcTimeText, WritesTheDateAndTimeAsTheJournalAndCapturesStoreThem) {
  const struct {
    int64_t seconds;
    TimeOfDay precision;
    const wchar_t* text;
  } cases[] = {
      {0, TimeOfDay::kMinutes, L"1970-01-01 00:00 UTC"},
      {0, TimeOfDay::kSeconds, L"1970-01-01 00:00:00 UTC"},
      {1797391965, TimeOfDay::kSeconds, L"2026-12-16 03:32:45 UTC"},
      {1797391965, TimeOfDay::kMinutes, L"2026-12-16 03:32 UTC"},
      {951782399, TimeOfDay::kSeconds, L"2000-02-28 23:59:59 UTC"},
      {951868800, TimeOfDay::kSeconds, L"2000-03-01 00:00:00 UTC"},
  };
  // Minute precision cuts the seconds off: 03:32:45 becomes 03:32. The last two times are 86401
  // seconds apart, so the step from 28 February to 1 March 2000 includes the leap day.
  for (const auto& c : cases) EXPECT_EQ(UtcTimeText(c.seconds, c.precision), c.text) << c.seconds;
}

}  // namespace
}  // namespace zv
