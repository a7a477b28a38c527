/*
 * Checks the catalogue search from the typed query to the presets shown. SearchWords splits and
 * folds the query, PresetSearchText gathers a preset's searchable texts, FitOf rates how well the
 * words match them, and FilterCatalogue turns the ratings into an ordered list of indices for each
 * group. Everything runs on presets built in memory.
 */
#include "windowrules/CatalogueFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// The file name is searched too, so a query contained in the default p.zv, such as "zv", would fit
// each preset built without a name of its own.
TPresetInfo Preset(const std::wstring& name, const std::wstring& description = L"", const std::wstring& author = L"",
                   const std::wstring& fileName = L"p.zv") {
  TPresetInfo preset;
  preset.Configuration.Name = name;
  preset.Configuration.Description = description;
  preset.Configuration.Author = author;
  preset.FileName = fileName;
  return preset;
}

TEST(CatalogueFilterTest, WordsAreSplitAtBlanksAndFolded) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> words;
  };
  // Blanks and tabs split, while dots and hyphens stay inside a word. Folding goes letter by
  // letter, so the ß of Straße is kept and not turned into ss.
  const Case cases[] = {
      {L"", {}},
      {L" \t ", {}},
      {L"Dark", {L"dark"}},
      {L"  Dark\tTHEME  ", {L"dark", L"theme"}},
      {L"ÄRGER Straße", {L"ärger", L"straße"}},
      {L"ТЁМНАЯ Тема", {L"тёмная", L"тема"}},
      {L"a.b-c", {L"a.b-c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchWords(c.text), c.words) << c.text;
}

TEST(CatalogueFilterTest, PresetsFitByWhereTheWordsAre) {
  struct Case {
    TPresetInfo preset;
    std::wstring query;
    SearchFit fit;
  };
  // Each word has to be found somewhere, or the fit is kNone: "dark light" fails although dark is
  // in the name. In the escape cases \t becomes a tab, so "tab\there" leaves the word "here" and a
  // search for "there" finds nothing.
  const Case cases[] = {
      {Preset(L"Dark theme"), L"dark", SearchFit::kAllInName},
      {Preset(L"Dark theme"), L"THEME dark", SearchFit::kAllInName},
      // Inside a longer word.
      {Preset(L"Dark theme"), L"hem", SearchFit::kAllInName},
      {Preset(L"Dark theme", L"Blue accents"), L"dark blue", SearchFit::kSomeInName},
      {Preset(L"Dark theme", L"Blue accents"), L"accents", SearchFit::kElsewhere},
      {Preset(L"Dark theme", L"", L"Ann Lee"), L"lee", SearchFit::kElsewhere},
      {Preset(L"Dark theme", L"", L"", L"night.zv"), L"night", SearchFit::kElsewhere},
      {Preset(L"Dark theme", L"", L"", L"night.zv"), L".zv", SearchFit::kElsewhere},
      {Preset(L"Dark theme"), L"dark light", SearchFit::kNone},
      {Preset(L"Dark theme"), L"darker", SearchFit::kNone},
      // Cyrillic and German letters without regard to case.
      {Preset(L"Тёмная ТЕМА"), L"тёмная тема", SearchFit::kAllInName},
      {Preset(L"Schrift", L"GRÖSSE ändern"), L"größe", SearchFit::kNone},
      {Preset(L"Schrift", L"GRÖSSE ändern"), L"grösse ÄNDERN", SearchFit::kElsewhere},
      {Preset(L"ÜBERSICHT"), L"übersicht", SearchFit::kAllInName},
      // The description as shown: escapes decoded.
      {Preset(L"P", L"first\\nsecond"), L"second", SearchFit::kElsewhere},
      {Preset(L"P", L"first\\nsecond"), L"nsecond", SearchFit::kNone},
      {Preset(L"P", L"tab\\there"), L"there", SearchFit::kNone},
      // A word never spans two texts.
      {Preset(L"P", L"abc", L"def"), L"cdef", SearchFit::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitOf(PresetSearchText(c.preset), SearchWords(c.query)), c.fit)
        << c.preset.Configuration.Name << " / " << c.query;
}

// A group without presets still gets its entry, so positions in the result match those in the
// catalogue.
std::vector<TSearchGroup> Groups(const std::vector<std::vector<TPresetInfo>>& presets) {
  std::vector<TSearchGroup> groups;
  for (const auto& group : presets) {
    groups.emplace_back();
    for (const TPresetInfo& preset : group) groups.back().push_back(PresetSearchText(preset));
  }
  return groups;
}

TEST(CatalogueFilterTest, MatchesShowNameFirstThenCatalogueOrder) {
  const std::vector<TSearchGroup> groups = Groups({
      {Preset(L"Light", L"a dark room"), Preset(L"Dark one"), Preset(L"Plain"), Preset(L"Dusk", L"dark"),
       Preset(L"Dark two")},
      {Preset(L"Nothing")},
      {},
      {Preset(L"Blue", L"dark blue"), Preset(L"Blue dusk", L"dark")},
  });
  struct Case {
    std::wstring query;
    std::vector<std::vector<size_t>> shown;
  };
  // For "dark" in the first group, presets 1 and 4 have the word in their names and come first; 0
  // and 3 have it in the description and follow, giving 1, 4, 0, 3. An empty query keeps all
  // presets in catalogue order, and a group without matches stays as an empty list.
  const Case cases[] = {
      {L"", {{0, 1, 2, 3, 4}, {0}, {}, {0, 1}}},
      {L"dark", {{1, 4, 0, 3}, {}, {}, {0, 1}}},
      {L"dark blue", {{}, {}, {}, {0, 1}}},
      {L"dusk dark", {{3}, {}, {}, {1}}},
      {L"zzz", {{}, {}, {}, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterCatalogue(groups, SearchWords(c.query)), c.shown) << c.query;
}

}  // namespace
}  // namespace zv
