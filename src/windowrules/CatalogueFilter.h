#pragma once
// Finding presets in the catalogue tree: the words typed in the search box
// against each preset's name, description, author and file name as the
// window shows them (localised, escapes decoded), letter case ignored.
//
// A preset matches when every word is found somewhere in those texts (a
// word is found inside a longer one too). Within each group (a category or
// the free presets), the presets whose name holds every word come first,
// then those whose name holds some of the words, then the rest; between
// equals the catalogue's order stays. Groups keep their order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/ZvTypeDefs.h"

namespace zv {

// `text` with every letter in lower case (the Unicode simple mapping the
// program's case-insensitive comparisons use).
std::wstring FoldForSearch(std::wstring_view text);

// The words of a search: `text` split at blanks (characters below code 33),
// folded. None for an empty or blank text.
std::vector<std::wstring> SearchWords(std::wstring_view text);

// What a search looks in for one preset, folded once per catalogue fill.
struct TPresetSearchText {
  std::wstring name;
  std::wstring rest;  // description, author and file name, a line each
};
TPresetSearchText PresetSearchText(const TPresetInfo& preset);

// How a preset fits the words, worst first.
enum class SearchFit { kNone, kElsewhere, kSomeInName, kAllInName };
SearchFit FitOf(const TPresetSearchText& preset, const std::vector<std::wstring>& words);

// The presets of one group, in catalogue order.
using TSearchGroup = std::vector<TPresetSearchText>;
// For each group, the indexes of its presets to show, in the order to show
// them (empty when none matches). Without words, every preset of every
// group in catalogue order.
std::vector<std::vector<size_t>> FilterCatalogue(const std::vector<TSearchGroup>& groups,
                                                 const std::vector<std::wstring>& words);

}  // namespace zv
