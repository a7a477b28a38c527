/*
 * Checks that TForbiddenActions keeps actions as a six-bit mask and sections as a list of
 * case-sensitive command prefixes. The first two tests build a fresh object for each row; the
 * prefix test asks one shared list about every command.
 */
#include <gtest/gtest.h>

#include "foundation/ForbiddenActions.h"

namespace zv {
namespace {

TEST(ForbiddenActions, MaskRoundTrip) {
  struct Case {
    // Bit i is switch i: 44 = 4 + 8 + 32 sets switches 2, 3 and 5, while 255 drops its top two
    // bits and reads back as 63.
    uint8_t in, out;
    std::array<bool, 6> switches;
  } cases[] = {
      {5, 5, {true, false, true, false, false, false}},
      {255, 63, {true, true, true, true, true, true}},
      {44, 44, {false, false, true, true, false, true}},
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    TForbiddenActions f;
    f.SetActions(c.in);
    EXPECT_EQ(f.GetActions(), c.out);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.IsActionForbidden(i), c.switches[static_cast<size_t>(i)]);
  }
  EXPECT_FALSE(TForbiddenActions().IsActionForbidden(6));
}

TEST(ForbiddenActions, SectionListParsing) {
  struct Case {
    std::wstring text;
    TStringList entries;
    std::wstring joined;
  } cases[] = {
      {L"f, ;r", {L"f", L"", L"r"}, L"f  r"},
      {L"ir ir", {L"ir"}, L"ir"},
      {L"r;", {L"r"}, L"r"},
      {L",x", {L"", L"x"}, L" x"},
      {L"", {}, L""},
  };
  for (const auto& c : cases) {
    TForbiddenActions f;
    // Makes the row fail if SetSections appends instead of replacing.
    f.AddForbiddenSection(L"stale");
    f.SetSections(c.text);
    EXPECT_EQ(f.ForbiddenSectionList, c.entries) << c.text;
    EXPECT_EQ(f.GetSectionsText(), c.joined) << c.text;
  }
}

TEST(ForbiddenActions, PrefixesWithLetterCase) {
  TForbiddenActions f;
  // The comma and space before iC leave an empty entry, which must not match as a prefix of
  // everything.
  f.SetSections(L"ir,R, iC,#include");
  struct Case {
    std::wstring command;
    bool forbidden;
  } cases[] = {
      {L"ir", true},      {L"irx", true},    {L"i", false},       {L"r", false}, {L"R", true},
      {L"iC+", true},     {L"ic", false},    {L"#include", true}, {L"#wait", false},
      {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(f.IsSectionForbidden(c.command), c.forbidden) << c.command;
}

}  // namespace
}  // namespace zv
