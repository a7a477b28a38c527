/*
 * Pins down the edge cases of small wide-string helpers for cutting, trimming, parsing,
 * unescaping, comparing and matching, mainly through tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "foundation/TextUtils.h"

namespace zv {
namespace {

TEST(CutToken, ReturnsPieceAndKeepsRest) {
  struct Case {
    std::wstring text, separators, token, rest;
  } cases[] = {
      {L"ia|file.ini", L"|", L"ia", L"file.ini"},
      {L"no-separator", L"|", L"no-separator", L""},
      {L"|lead", L"|", L"", L"lead"},
      {L"a, b;c", L" ,;", L"a", L" b;c"},
      {L"", L"|", L"", L""},
  };
  for (auto c : cases) {
    // CutToken shortens its argument, so it gets a copy and c.text can still label a failure. One
    // separator is removed per call: "a, b;c" leaves " b;c" with its blank.
    std::wstring text = c.text;
    EXPECT_EQ(CutToken(text, c.separators), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(Trim, RemovesEveryCharacterBelowCode33) {
  EXPECT_EQ(Trim(L" \t\x01x y\r\n\x1f"), L"x y");
  EXPECT_EQ(TrimLeft(L"  x "), L"x ");
  EXPECT_EQ(TrimRight(L"  x \t"), L"  x");
  EXPECT_EQ(Trim(L"\x7fx"), L"\x7fx");  // DEL is not below 33
}

TEST(ParseLeadingInteger, ReadsSignAndDigitsOnly) {
  // Leading blanks are not skipped, so " 5" gives 0. 4294967295 is 2^32 - 1, whose 32 bits read as
  // a signed number are -1.
  struct Case {
    std::wstring text;
    int32_t value;
  } cases[] = {
      {L"12abc", 12}, {L" 5", 0},    {L"-7", -7},     {L"+8", 8},          {L"", 0},
      {L"-", 0},      {L"abc", 0},   {L"007", 7},     {L"2147483647", 2147483647},
      {L"4294967295", -1},  // wraps like a 32-bit integer
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLeadingInteger(c.text), c.value) << c.text;
}

TEST(UnescapeText, DecodesBackslashEscapesOnce) {
  // A decoded backslash is not looked at again: three backslashes and an n give one backslash and
  // then CR LF. Unknown escapes and a lone final backslash stay as they are.
  struct Case {
    std::wstring in, out;
  } cases[] = {
      {L"a\\nb", L"a\r\nb"},
      {L"a\\\\nb", L"a\\nb"},
      {L"a\\\\\\nb", L"a\\\r\nb"},
      {L"x\\ty", L"x\ty"},
      {L"x\\qy", L"x\\qy"},
      {L"end\\", L"end\\"},
      {L"plain", L"plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeText(c.in), c.out) << c.in;
}

TEST(CharHelpers, CountAndContain) {
  EXPECT_EQ(CountChar(L"a|b|c", L'|'), 2u);
  EXPECT_EQ(CountChar(L"", L'|'), 0u);
  EXPECT_TRUE(ContainsAnyChar(L"a*b", L"*?"));
  EXPECT_FALSE(ContainsAnyChar(L"ab", L"*?"));
}

TEST(CaseHelpers, CompareWithoutLetterCaseBeyondAscii) {
  EXPECT_TRUE(SameTextNoCase(L"Main", L"MAIN"));
  EXPECT_TRUE(SameTextNoCase(L"\u00C4rger", L"\u00E4RGER"));
  EXPECT_TRUE(SameTextNoCase(L"\u041F\u0440\u0438", L"\u043F\u0420\u0418"));
  EXPECT_FALSE(SameTextNoCase(L"Main", L"Mains"));
  // By character code B (66) would come before a (97); ignoring case puts apple first.
  EXPECT_LT(CompareNoCase(L"apple", L"Banana"), 0);
  EXPECT_EQ(AsciiLowerCase(L"A.ZV\u00C4"), L"a.zv\u00C4");
}

TEST(WildcardMatch, StarsQuestionMarksAndCase) {
  // A star may match nothing. In "abcbc" the star of a*bc must stretch past the first bc. The long
  // run of a's would keep a matcher that tries every split among the stars busy far too long.
  struct Case {
    std::wstring text, mask;
    bool match;
  } cases[] = {
      {L"preset.ZV", L"*.zv", true},  {L"preset.zvx", L"*.zv", false}, {L"a.txt", L"?.txt", true},
      {L"ab.txt", L"?.txt", false},   {L"", L"*", true},               {L"abc", L"a*b*c", true},
      {L"abcbc", L"a*bc", true},      {L"ab", L"a*b*c", false},        {L"x", L"", false},
      {L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", L"*a*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.text, c.mask), c.match) << c.text << L" ~ " << c.mask;
}

}  // namespace
}  // namespace zv
