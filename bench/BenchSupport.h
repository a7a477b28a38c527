#pragma once
// What the benchmark files share: a scratch folder for their data, removed
// when the program ends, and the registration they all use.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace zv::bench {

// $TMPDIR/zarvo-bench-<pid> (or under /tmp), made on first use and removed
// with everything in it when the program ends.
const std::filesystem::path& ScratchFolder();

std::wstring Wide(const std::filesystem::path& path);

// A benchmark whose every run is timed by the function itself
// (state.SetIterationTime), so set-up work inside the loop is not counted.
// Repeated `repetitions` times; only the aggregates (median first) are shown.
benchmark::internal::Benchmark* RegisterTimed(const std::string& name, void (*run)(benchmark::State&),
                                              int repetitions);

// Runs `timed(prepare())` once per iteration and reports only the time of
// `timed`; `prepare` runs untimed.
template <typename Prepare, typename Timed>
void TimeEach(benchmark::State& state, Prepare prepare, Timed timed) {
  for (auto _ : state) {
    auto prepared = prepare();
    const auto start = std::chrono::steady_clock::now();
    timed(prepared);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
  }
}

template <typename Work>
void TimeEach(benchmark::State& state, Work work) {
  TimeEach(state, [] { return 0; }, [&work](int) { work(); });
}

}  // namespace zv::bench
