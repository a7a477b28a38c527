#pragma once
// What the window's bench programs time with: the wall clock in
// milliseconds, and the median of a run's samples.

#include <algorithm>
#include <chrono>
#include <vector>

namespace zv::bench {

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace zv::bench
