/*
 * Table tests for CutText, which limits one string, and CutLines, which limits both the number of
 * lines and their width. The dots come on top of the limit.
 */
#include "windowrules/TextBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

TEST(TextBoundsTest, CutTextKeepsTheFirstCharactersAndEndsWithDots) {
  // Limit 2 would split the pair, so the whole emoji goes and "a..." is left.
  const std::wstring pair = L"a\xD83D\xDE00";  // "a" and an emoji as a UTF-16 pair
  struct Case {
    std::wstring text;
    size_t limit;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"", 3, L""},
      {L"abc", 3, L"abc"},
      {L"abcd", 3, L"abc..."},
      {L"abcd", 0, L"..."},
      {pair + L"b", 2, L"a..."},
      {pair + L"b", 3, pair + L"..."},
  };
  for (const Case& c : cases) EXPECT_EQ(CutText(c.text, c.limit), c.expected) << c.text.size() << " " << c.limit;
}

TEST(TextBoundsTest, CutLinesKeepsTheFirstLinesAndCountsTheRest) {
  struct Case {
    std::wstring text;
    size_t maxLines;
    size_t width;
    std::wstring expected;
  };
  // An unterminated last line counts too: keeping 1 of a, b, c, d leaves 3 more. A final \r\n adds
  // no extra empty line.
  const Case cases[] = {
      {L"", 2, 9, L""},
      {L"a\r\nb\r\n", 2, 9, L"a\r\nb\r\n"},
      {L"a\r\nb\r\nc\r\n", 2, 9, L"a\r\nb\r\n... and 1 more lines\r\n"},
      {L"a\r\nb\r\nc\r\nd", 1, 9, L"a\r\n... and 3 more lines\r\n"},
      {L"a\r\n\r\n\r\n", 1, 9, L"a\r\n... and 2 more lines\r\n"},
      {L"abcdef\r\nxy", 5, 3, L"abc...\r\nxy"},
      // A lone line feed does not end a line.
      {L"a\nb\r\nc", 1, 9, L"a\nb\r\n... and 1 more lines\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CutLines(c.text, c.maxLines, c.width), c.expected) << c.maxLines;
}

}  // namespace
}  // namespace zv
