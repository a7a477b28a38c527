/*
 * Holds one folder per process in a function-local static, so the folder appears with the first
 * call and goes when statics are destroyed at normal exit.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/Text.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

class Scratch {
 public:
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; the process id keeps runs side by side apart.
    path_ = fs::path(tmp && *tmp ? tmp : "/tmp") / ("zarvo-bench-" + std::to_string(getpid()));
    fs::create_directories(path_);
  }
  ~Scratch() {
    // File system errors are dropped here, because an exception leaving a destructor would end the
    // program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

const fs::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path();
}

std::wstring Wide(const fs::path& path) { return Utf8ToWide(path.string()); }

benchmark::internal::Benchmark* RegisterTimed(const std::string& name, void (*run)(benchmark::State&),
                                              int repetitions) {
  return benchmark::RegisterBenchmark(name.c_str(), run)
      ->UseManualTime()
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace zv::bench
