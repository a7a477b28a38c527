/*
 * Checks the RTF text, title and link range that BuildAboutText makes from a language, a version
 * and a set of values. The tests share one set of sample values and change single fields to reach
 * the special cases. The link range counts characters as shown, not RTF code, so its expected
 * values come from the visible text.
 */
#include <gtest/gtest.h>

#include "about/AboutText.h"
#include "about/RtfTestSupport.h"

namespace zv {
namespace {

// Covers both forms of a person: one with a full name, shown in brackets, and one without, where
// the brackets must be missing.
TAboutValues SampleValues() {
  TAboutValues values;
  values.ProductFamily = L"Zarvo Tools";
  values.ReleaseStage = L"beta";
  values.ReleaseMonth = L"June 2026";
  values.Author = {L"ann", L"Ann Example"};
  values.OtherDevelopers = {{L"bob", L""}};
  values.WebAddress = L"https://zarvo.example.org/";
  values.FeedbackAddress = L"mail@example.org";
  values.Thanks = {{L"GoogleTest", L""}, {L"Wine", L"Wine project"}};
  return values;
}

TEST(AboutText, PiecesInOrderWithTheLanguagesHeadings) {
  const TAboutText about = BuildAboutText(EnglishLanguage(), L"1.2.3", SampleValues());
  EXPECT_EQ(about.Title, L"Zarvo 1.2.3");
  // In RTF the space that ends a control word is not shown. Of the three spaces after "ann\b0",
  // two are therefore visible, as in the plain text further down.
  EXPECT_EQ(about.Rtf,
            "{\\rtf1\\ansi\\ansicpg1251\\qc\\b\\fs28 Zarvo\\par"
            "\\fs20 from developers\\par Zarvo Tools\\b0\\par\\par"
            "\\ql\\fs20\\ul Version\\ul0\\par\\b 1.2.3 (beta) \\b0 [June 2026]\\par\\par"
            "\\ul Author\\ul0\\par\\b ann\\b0   \\fs14 [Ann Example]\\fs20\\par\\par"
            "\\ul Developers\\ul0\\par\\b ann\\b0   \\fs14 [Ann Example]\\fs20\\par\\b bob\\b0\\par\\par"
            "\\ul Official web-page\\ul0\\par\\b https://zarvo.example.org/\\b0\\par\\par"
            "\\ul Feedback\\ul0\\par\\b mail@example.org\\b0\\par\\par"
            "\\ul Special thanks to\\ul0\\par\\b GoogleTest\\b0\\par\\b Wine\\b0   \\fs14 [Wine project]\\fs20\\par"
            " }");
  // What the view shows, a paragraph mark being one character: the link
  // range must cover the address there.
  const std::wstring shown =
      L"Zarvo\rfrom developers\rZarvo Tools\r\r"
      L"Version\r1.2.3 (beta) [June 2026]\r\r"
      L"Author\rann  [Ann Example]\r\r"
      L"Developers\rann  [Ann Example]\rbob\r\r"
      L"Official web-page\rhttps://zarvo.example.org/\r\r";
  EXPECT_EQ(about.LinkAddress, L"https://zarvo.example.org/");
  // The address has 26 characters and two paragraph marks follow it, so it starts 28 before the
  // end of the shown text.
  EXPECT_EQ(about.LinkRange, (TTextRange{shown.size() - 28, 26}));
}

TEST(AboutText, EmptyPartsOfTheVersionLineAreLeftOut) {
  struct Case {
    std::wstring version, stage, month;
    std::string line;
  } cases[] = {
      {L"", L"beta", L"June", "\\b (beta) \\b0 [June]"},
      {L"1.0", L"", L"June", "\\b 1.0 \\b0 [June]"},
      {L"1.0", L"beta", L"", "\\b 1.0 (beta) \\b0\\par"},
      {L"", L"", L"", "\\b\\b0\\par"},
  };
  // The spaces must go with the parts: without a month, none is left before \b0, and without any
  // part the bold pair stays empty. The title keeps its space even when the version is empty.
  for (const Case& c : cases) {
    TAboutValues values = SampleValues();
    values.ReleaseStage = c.stage;
    values.ReleaseMonth = c.month;
    const TAboutText about = BuildAboutText(EnglishLanguage(), c.version, values);
    EXPECT_NE(about.Rtf.find("\\ul Version\\ul0\\par" + c.line), std::string::npos) << about.Rtf;
    EXPECT_EQ(about.Title, L"Zarvo " + c.version);
  }
}

TEST(AboutText, TranslatedHeadingsAndOddValuesStayText) {
  TLanguage language = EnglishLanguage();
  language.Texts[ltAboutVersion] = L"Версия";
  // Braces and a backslash would end the group or start a control word if they were not escaped.
  // This heading comes after the address, so it does not move the link range.
  language.Texts[ltAboutThanks] = L"}\\par{";
  TAboutValues values = SampleValues();
  values.ProductFamily = L"{\\b0\\fs99}";
  values.WebAddress = L"https://пример.example.org/\U0001F600";
  const TAboutText about = BuildAboutText(language, L"1", values);
  // Each Cyrillic letter becomes its decimal code with "?" as the substitute for readers without
  // Unicode, which keeps the text in seven bits.
  EXPECT_NE(about.Rtf.find("\\ul \\u1042?\\u1077?\\u1088?\\u1089?\\u1080?\\u1103?\\ul0"), std::string::npos);
  EXPECT_NE(about.Rtf.find("\\ul \\}\\\\par\\{\\ul0"), std::string::npos);
  EXPECT_NE(about.Rtf.find(" \\{\\\\b0\\\\fs99\\}\\b0"), std::string::npos);
  EXPECT_TRUE(test::IsSevenBit(about.Rtf));
  // Before the address, the version is 4 characters shorter, its heading and
  // the family 1 each; the address is 27 characters and an emoji (2 units).
  const TAboutText sample = BuildAboutText(EnglishLanguage(), L"1.2.3", SampleValues());
  // The heading has 6 characters against 7 and the family 10 against 11, which with the version
  // makes 4 + 1 + 1 = 6.
  EXPECT_EQ(about.LinkRange, (TTextRange{sample.LinkRange.Start - 6, 29}));
}

}  // namespace
}  // namespace zv
