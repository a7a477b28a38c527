// The benchmark program. Each bench/*Bench.cpp registers its own cases.
//   zarvo_bench [--benchmark_filter=REGEX ...]
//   zarvo_bench --make-ini=PATH   writes the INI file of the document
//                                 benchmarks (for whole-program.sh) and ends
//   zarvo_bench --inih-parse=PATH, --simpleini-load-save=PATH
//                                 runs that library once on the file and ends

#include <benchmark/benchmark.h>

#include <string_view>

#include "BigIni.h"
#include "OtherInis.h"

namespace {

struct FileTool {
  std::string_view option;
  bool (*run)(const char* path);
};

const FileTool kFileTools[] = {
    {"--make-ini=", [](const char* path) { return zv::bench::WriteBigIni(path); }},
    {"--inih-parse=", [](const char* path) { return zv::bench::InihParse(path) == 0; }},
    {"--simpleini-load-save=", zv::bench::SimpleIniLoadSave},
};

}  // namespace

int main(int argc, char** argv) {
  for (const FileTool& tool : kFileTools)
    if (argc == 2 && std::string_view(argv[1]).starts_with(tool.option))
      return tool.run(argv[1] + tool.option.size()) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
