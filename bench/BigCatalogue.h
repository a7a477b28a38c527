#pragma once
// The catalogue of the catalogue benchmarks and of the Windows tree
// benchmark: 100 categories of 100 presets, each category with its
// Config.ini, laid out as a program folder (Presets/<category>/...).

#include <filesystem>

namespace zv::bench {

inline constexpr int kBigCatalogueCategories = 100;
inline constexpr int kBigCataloguePresets = 100;

// Writes the catalogue under `programFolder` (made when missing); false when
// a file could not be written.
bool WriteBigCatalogue(const std::filesystem::path& programFolder);

}  // namespace zv::bench
