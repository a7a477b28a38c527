/*
 * Pins the exact bytes TRtfWriter emits after its fixed header, together with its running count of
 * the UTF-16 units shown. Each test feeds text or control words, reads ViewPosition before Finish,
 * and then compares the finished text.
 */
#include <gtest/gtest.h>

#include "about/RtfTestSupport.h"
#include "about/RtfWriter.h"

namespace zv {
namespace {

// Cuts by length alone, without comparing the header itself; substr throws if the text is shorter
// than kRtfHeader.
std::string Body(const std::string& rtf) { return rtf.substr(std::string(kRtfHeader).size()); }

using test::IsSevenBit;

TEST(RtfWriter, TextIsEscapedToSevenBitsAndCountedInUtf16Units) {
  struct Case {
    std::wstring text;
    std::string body;  // what follows the header
    size_t shown;      // UTF-16 units the view shows
  } cases[] = {
      {L"", " }", 0},
      {L"Zarvo 1.0", " Zarvo 1.0}", 9},
      {L"a\\b{c}", " a\\\\b\\{c\\}}", 6},
      {L"\\par", " \\\\par}", 4},
      {L"Я", " \\u1071?}", 1},
      {L"\xE9t\xE9", " \\u233?t\\u233?}", 3},
      {L"\xFFFD", " \\u-3?}", 1},
      {L"\U0001F600", " \\u-10179?\\u-8704?}", 2},
      {L"a\r\nb", " a\\par b}", 3},
      {L"a\tb", " a\\tab b}", 3},
      {L"\n", "\\par }", 1},
      {L"x\x01", " x\\u1?}", 2},
  };
  for (const Case& c : cases) {
    TRtfWriter rtf;
    rtf.Text(c.text);
    EXPECT_EQ(rtf.ViewPosition(), c.shown) << c.body;
    const std::string out = rtf.Finish();
    EXPECT_EQ(Body(out), c.body);
    EXPECT_TRUE(IsSevenBit(out)) << c.body;
  }
}

TEST(RtfWriter, ControlWordsArePartedFromTextByOneBlank) {
  TRtfWriter rtf;
  rtf.Control("\\qc\\b").Text(L" x").Control("\\b0").Control("\\i").Text(L"1").Par(2).Text(L"y");
  // Two units for " x", one for "1", two for Par(2) and one for "y"; control words add nothing.
  EXPECT_EQ(rtf.ViewPosition(), 6u);
  EXPECT_EQ(rtf.Finish(), std::string(kRtfHeader) + "\\qc\\b  x\\b0\\i 1\\par\\par y}");
}

}  // namespace
}  // namespace zv
