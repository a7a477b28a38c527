/*
 * Ranks presets against typed words by plain substring search. Preset texts and search words pass
 * through the same folding, so the comparison itself can be exact. FitOf grades one preset, and
 * FilterCatalogue sorts each group by that grade and hands back indexes into the group, not
 * presets.
 */
#include "windowrules/CatalogueFilter.h"

#include <algorithm>

#include "foundation/TextUtils.h"
#include "platform/Text.h"

namespace zv {

namespace {

// Most texts are ASCII, and every character of the catalogue is folded on
// each fill.
wchar_t FoldChar(wchar_t c) { return c < 128 ? AsciiCharToLower(c) : CharToLower(c); }

bool HoldsWord(const std::wstring& text, const std::wstring& word) { return text.find(word) != std::wstring::npos; }

}  // namespace

std::wstring FoldForSearch(std::wstring_view text) {
  std::wstring folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
  return folded;
}

std::vector<std::wstring> SearchWords(std::wstring_view text) {
  std::vector<std::wstring> words;
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlankChar(text[i])) {
      ++i;
      continue;
    }
    // The character at i is not blank here, so a word has at least one character: " Ab c" gives i
    // = 1, end = 3 and the word "ab".
    size_t end = i;
    while (end < text.size() && !IsBlankChar(text[end])) ++end;
    words.push_back(FoldForSearch(text.substr(i, end - i)));
    i = end;
  }
  return words;
}

TPresetSearchText PresetSearchText(const TPresetInfo& preset) {
  const TPresetConfiguration& c = preset.Configuration;
  return {FoldForSearch(c.Name),
          FoldForSearch(UnescapeText(c.Description) + L'\n' + c.Author + L'\n' + preset.FileName)};
}

// A word holds no blank, so it never spans two of the texts.
SearchFit FitOf(const TPresetSearchText& preset, const std::vector<std::wstring>& words) {
  size_t inName = 0;
  for (const std::wstring& word : words) {
    if (HoldsWord(preset.name, word)) {
      ++inName;
    } else if (!HoldsWord(preset.rest, word)) {
      return SearchFit::kNone;
    }
  }
  // Two words, one in the name and one in the author, give inName 1 of 2 and so kSomeInName. An
  // empty word list gives 0 == 0, kAllInName.
  if (inName == words.size()) return SearchFit::kAllInName;
  return inName > 0 ? SearchFit::kSomeInName : SearchFit::kElsewhere;
}

std::vector<std::vector<size_t>> FilterCatalogue(const std::vector<TSearchGroup>& groups,
                                                 const std::vector<std::wstring>& words) {
  std::vector<std::vector<size_t>> shown(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    std::vector<std::pair<SearchFit, size_t>> fits;
    for (size_t p = 0; p < groups[g].size(); ++p) {
      const SearchFit fit = words.empty() ? SearchFit::kAllInName : FitOf(groups[g][p], words);
      if (fit != SearchFit::kNone) fits.emplace_back(fit, p);
    }
    // Relies on SearchFit being declared worst first. The sort must be stable, as equal fits keep
    // catalogue order only through the order they were added in.
    std::stable_sort(fits.begin(), fits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& fit : fits) shown[g].push_back(fit.second);
  }
  return shown;
}

}  // namespace zv
