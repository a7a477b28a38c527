/*
 * Turns the configured literals into the values the About page shows, splitting people at '|' and
 * lists at line breaks.
 */
#include "about/AboutValues.h"

#include <algorithm>

#include "foundation/TextUtils.h"

// Written by CMake from the ZARVO_* settings: one wide literal per value,
// lists with '\n' between their entries.
#include "ZarvoAboutValues.inc"

namespace zv {

TPerson ParsePerson(std::wstring_view entry) {
  const size_t bar = entry.find(L'|');
  if (bar == std::wstring_view::npos) return {Trim(entry), {}};
  // Only the first bar separates, so "Ann|A|B" gives the nickname "Ann" and the full name "A|B".
  return {Trim(entry.substr(0, bar)), Trim(entry.substr(bar + 1))};
}

std::vector<TPerson> ParsePersonList(std::wstring_view entries) {
  std::vector<TPerson> people;
  while (!entries.empty()) {
    // Without a further '\n' the entry runs to the end of the text.
    const size_t end = std::min(entries.find(L'\n'), entries.size());
    TPerson person = ParsePerson(entries.substr(0, end));
    if (!person.Nickname.empty() || !person.FullName.empty()) people.push_back(std::move(person));
    // Steps over the '\n' as well; the limit keeps the last entry, which has none, from removing
    // more than is left.
    entries.remove_prefix(std::min(end + 1, entries.size()));
  }
  return people;
}

TAboutValues ConfiguredAboutValues() {
  TAboutValues values;
  values.ProductFamily = kZarvoProductFamily;
  values.ReleaseStage = kZarvoReleaseStage;
  values.ReleaseMonth = kZarvoReleaseMonth;
  values.Author = ParsePerson(kZarvoAuthor);
  values.OtherDevelopers = ParsePersonList(kZarvoDevelopers);
  values.WebAddress = kZarvoWebAddress;
  values.FeedbackAddress = kZarvoFeedbackAddress;
  values.Thanks = ParsePersonList(kZarvoThanks);
  return values;
}

}  // namespace zv
