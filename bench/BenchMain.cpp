// The benchmark program. Each bench/*Bench.cpp registers its own cases.
//   zarvo_bench [--benchmark_filter=REGEX ...]
//   zarvo_bench --make-ini=PATH   writes the INI file of the document
//                                 benchmarks (for whole-program.sh) and ends

#include <benchmark/benchmark.h>

#include <string_view>

#include "BigIni.h"

int main(int argc, char** argv) {
  constexpr std::string_view kMakeIni = "--make-ini=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(kMakeIni))
    return zv::bench::WriteBigIni(argv[1] + kMakeIni.size()) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
