/*
 * Checks how the text settings of the about window become persons, and that the configured values
 * are filled in. An entry is a nickname and an optional full name split by a bar; a list has one
 * entry per line.
 */
#include <gtest/gtest.h>

#include "about/AboutValues.h"

namespace zv {
namespace {

TEST(AboutValues, PersonEntries) {
  struct Case {
    std::wstring entry;
    TPerson person;
  } cases[] = {
      {L"ann", {L"ann", L""}},
      {L"ann|Ann Example", {L"ann", L"Ann Example"}},
      {L" ann | Ann Example ", {L"ann", L"Ann Example"}},
      {L"|Ann Example", {L"", L"Ann Example"}},
      {L"a|b|c", {L"a", L"b|c"}},
      {L"", {L"", L""}},
  };
  // Only the first bar splits, so "a|b|c" gives the name "b|c". Spaces around both parts are
  // dropped.
  for (const Case& c : cases) EXPECT_EQ(ParsePerson(c.entry), c.person) << c.entry;
}

TEST(AboutValues, PersonListsSkipEmptyEntries) {
  const std::vector<TPerson> expected = {{L"GoogleTest", L""}, {L"Wine", L"Wine project"}};
  EXPECT_EQ(ParsePersonList(L"GoogleTest\nWine|Wine project"), expected);
  EXPECT_EQ(ParsePersonList(L"\nGoogleTest\n\n Wine | Wine project\n"), expected);
  EXPECT_TRUE(ParsePersonList(L"").empty());
  // A line of spaces alone counts as empty too.
  EXPECT_TRUE(ParsePersonList(L"\n \n").empty());
}

// The build's settings reach the program as separate, complete entries.
TEST(AboutValues, ConfiguredValuesAreSet) {
  const TAboutValues values = ConfiguredAboutValues();
  EXPECT_FALSE(values.Author.Nickname.empty());
  EXPECT_FALSE(values.WebAddress.empty());
  EXPECT_FALSE(values.FeedbackAddress.empty());
  EXPECT_FALSE(values.Thanks.empty());
  // A separator left inside a nickname would show that several entries arrived as one.
  for (const TPerson& person : values.Thanks)
    EXPECT_EQ(person.Nickname.find_first_of(L";\n|"), std::wstring::npos) << person.Nickname;
}

}  // namespace
}  // namespace zv
