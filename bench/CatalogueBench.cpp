// Listing and loading a catalogue of 100 categories of 100 presets each
// (ListCategoryFolders, LoadCategory, ListPresetFiles), beside a floor that
// lists the same folders and reads every file once.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "BigCatalogue.h"
#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kRepetitions = 10;

// The first call writes the catalogue and later calls reuse it. A failed write aborts the program,
// since a partial catalogue would give times for less work.
const fs::path& ProgramFolder() {
  static const fs::path folder = [] {
    const fs::path program = ScratchFolder() / "catalogue";
    if (!WriteBigCatalogue(program)) std::abort();
    return program;
  }();
  return folder;
}

// The folder and the main settings are prepared before TimeEach, so only listing and loading are
// timed. Each pass starts again from the category folders.
void LoadCatalogue(benchmark::State& state) {
  const std::wstring folder = IncludeTrailingSeparator(Wide(ProgramFolder()));
  const HostContext host{folder, folder};
  const auto settings = LoadMainSettings(host);
  TimeEach(state, [&] {
    size_t presets = 0;
    for (const std::wstring& category : ListCategoryFolders(SystemFileSystem(), *settings))
      presets += ListPresetFiles(host, LoadCategory(host, category, settings)).size();
    // Uses the count, so the compiler cannot drop the work behind it.
    benchmark::DoNotOptimize(presets);
  });
}

// Every entry of `folder` read once: files whole, folders entered.
size_t ReadTree(const std::string& folder) {
  size_t bytes = 0;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened adds nothing to the sum.
  if (!dir) return 0;
  char buffer[65536];
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    if (entry->d_type == DT_DIR) {
      bytes += ReadTree(path);
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Stops at the end of the file (0) or on an error (-1).
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes += static_cast<size_t>(n);
    ::close(fd);
  }
  ::closedir(dir);
  return bytes;
}

void ReadCatalogueOnce(benchmark::State& state) {
  // Asking for the path here has the catalogue made before the timed part begins.
  const std::string presets = (ProgramFolder() / "Presets").string();
  TimeEach(state, [&] { benchmark::DoNotOptimize(ReadTree(presets)); });
}

// Initialising this constant registers both cases before main runs the benchmarks; its value
// itself does not matter.
const bool kRegistered = [] {
  RegisterTimed("Catalogue/read-once", ReadCatalogueOnce, kRepetitions);
  RegisterTimed("Catalogue/zarvo", LoadCatalogue, kRepetitions);
  return true;
}();

}  // namespace
}  // namespace zv::bench
