/*
 * Builds a synthetic program folder whose content depends only on the category and preset numbers,
 * so every run measures the same data. Each category gets its folder, then its Config.ini, then
 * its presets; the first failure seen stops the work and leaves what is already written.
 */
#include "BigCatalogue.h"

#include <fstream>
#include <string>

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

// A preset as the demo catalogue writes them: texts in two languages and
// one section of keys.
std::string PresetText(int category, int preset) {
  // Category 42, preset 7 gives "Preset 42.7", unique in the catalogue, while its file name
  // "Preset 7.zv" recurs in each category.
  const std::string name = "Preset " + std::to_string(category) + "." + std::to_string(preset);
  return "[Configuration]\r\nName=" + name + "\r\nName.1049=" + name +
         " (ru)\r\nAuthor=Zarvo bench\r\nDescription=Sets the colours of the sample editor.\r\n\r\n"
         "; An empty file field takes the category's DefaultFile.\r\n[im||Colors]\r\n"
         "Background=#002B36\r\nForeground=#839496\r\nSelection=#073642\r\nKeyword=#859900\r\n";
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool WriteBigCatalogue(const fs::path& programFolder) {
  for (int c = 0; c < kBigCatalogueCategories; ++c) {
    const fs::path category = programFolder / "Presets" / ("Category " + std::to_string(c));
    std::error_code error;
    // A folder that already exists is no error, so writing over an earlier catalogue works.
    fs::create_directories(category, error);
    if (error) return false;
    if (!WriteFile(category / "Config.ini",
                   "[Configuration]\r\nName=Category " + std::to_string(c) + "\r\nDefaultFile=Sandbox\\app.ini\r\n"))
      return false;
    for (int p = 0; p < kBigCataloguePresets; ++p)
      if (!WriteFile(category / ("Preset " + std::to_string(p) + ".zv"), PresetText(c, p))) return false;
  }
  return true;
}

}  // namespace zv::bench
