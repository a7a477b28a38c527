// Listing and loading a catalogue of 100 categories of 100 presets each
// (ListCategoryFolders, LoadCategory, ListPresetFiles), beside a floor that
// lists the same folders and reads every file once.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "config/Catalogue.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kCategories = 100;
constexpr int kPresetsPerCategory = 100;
constexpr int kRepetitions = 10;

// A preset as the demo catalogue writes them: texts in two languages and
// one section of keys.
std::string PresetText(int category, int preset) {
  const std::string name = "Preset " + std::to_string(category) + "." + std::to_string(preset);
  return "[Configuration]\r\nName=" + name + "\r\nName.1049=" + name +
         " (ru)\r\nAuthor=Zarvo bench\r\nDescription=Sets the colours of the sample editor.\r\n\r\n"
         "; An empty file field takes the category's DefaultFile.\r\n[im||Colors]\r\n"
         "Background=#002B36\r\nForeground=#839496\r\nSelection=#073642\r\nKeyword=#859900\r\n";
}

const fs::path& ProgramFolder() {
  static const fs::path folder = [] {
    const fs::path program = ScratchFolder() / "catalogue";
    for (int c = 0; c < kCategories; ++c) {
      const fs::path category = program / "Presets" / ("Category " + std::to_string(c));
      fs::create_directories(category);
      std::ofstream(category / "Config.ini", std::ios::binary)
          << "[Configuration]\r\nName=Category " << c << "\r\nDefaultFile=Sandbox\\app.ini\r\n";
      for (int p = 0; p < kPresetsPerCategory; ++p)
        std::ofstream(category / ("Preset " + std::to_string(p) + ".zv"), std::ios::binary) << PresetText(c, p);
    }
    return program;
  }();
  return folder;
}

void LoadCatalogue(benchmark::State& state) {
  const std::wstring folder = IncludeTrailingSeparator(Wide(ProgramFolder()));
  const HostContext host{folder, folder};
  const auto settings = LoadMainSettings(host);
  TimeEach(state, [&] {
    size_t presets = 0;
    for (const std::wstring& category : ListCategoryFolders(SystemFileSystem(), *settings))
      presets += ListPresetFiles(host, LoadCategory(host, category, settings)).size();
    benchmark::DoNotOptimize(presets);
  });
}

// Every entry of `folder` read once: files whole, folders entered.
size_t ReadTree(const std::string& folder) {
  size_t bytes = 0;
  DIR* dir = ::opendir(folder.c_str());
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
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes += static_cast<size_t>(n);
    ::close(fd);
  }
  ::closedir(dir);
  return bytes;
}

void ReadCatalogueOnce(benchmark::State& state) {
  const std::string presets = (ProgramFolder() / "Presets").string();
  TimeEach(state, [&] { benchmark::DoNotOptimize(ReadTree(presets)); });
}

const bool kRegistered = [] {
  RegisterTimed("Catalogue/read-once", ReadCatalogueOnce, kRepetitions);
  RegisterTimed("Catalogue/zarvo", LoadCatalogue, kRepetitions);
  return true;
}();

}  // namespace
}  // namespace zv::bench
