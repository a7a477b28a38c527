#pragma once
// The values of this build that the About page shows. They are set when the
// build is configured (the ZARVO_* settings of cmake/AboutValues.cmake).

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A line of the About page naming someone (or something): the nickname in
// bold, then the full name in small letters and square brackets when it has one.
struct TPerson {
  std::wstring Nickname;
  std::wstring FullName;
  bool operator==(const TPerson&) const = default;
};

struct TAboutValues {
  std::wstring ProductFamily;
  std::wstring ReleaseStage;
  std::wstring ReleaseMonth;
  TPerson Author;
  // The developers besides the author, who always comes first.
  std::vector<TPerson> OtherDevelopers;
  std::wstring WebAddress;
  std::wstring FeedbackAddress;
  std::vector<TPerson> Thanks;
};

// "Nickname|Full name", or just "Nickname"; blanks around either part are dropped.
TPerson ParsePerson(std::wstring_view entry);
// Entries separated by '\n', each read by ParsePerson; empty entries are skipped.
std::vector<TPerson> ParsePersonList(std::wstring_view entries);

// The values this program was built with.
TAboutValues ConfiguredAboutValues();

}  // namespace zv
