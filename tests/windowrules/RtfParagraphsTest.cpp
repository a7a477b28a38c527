/*
 * Runs CutLongRtfParagraphs with a limit of 10 over a table of RTF strings and compares each
 * result with the exact string expected. Only a paragraph's visible text counts towards the limit,
 * while control words, braces, picture data and binary runs must come through unchanged.
 */
#include <gtest/gtest.h>

#include "windowrules/RtfParagraphs.h"

namespace zv {
namespace {

std::wstring Repeat(std::wstring_view piece, size_t times) {
  std::wstring text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(RtfParagraphs, CutsTheTextOfLongParagraphsAndKeepsEverythingElse) {
  const std::wstring a10 = Repeat(L"a", 10), a12 = Repeat(L"a", 12);
  // Ten characters fit exactly, so a10 stays whole and a12 becomes ten plus dots. The dots stand
  // where the first surplus character stood: after a10, "{\b bold}x" gives "{\b ...}", and the
  // later x goes without second dots. The twenty braces after \bin20 are data, so they must not
  // close groups.
  const struct {
    const char* name;
    std::wstring rtf, expected;
  } cases[] = {
      {"short paragraphs stay", L"{\\rtf1 " + a10 + L"\\par " + a10 + L"\\par}", L"{\\rtf1 " + a10 + L"\\par " + a10 + L"\\par}"},
      {"a long one is cut where its text passes the limit", L"{\\rtf1 " + a12 + L"\\par b}",
       L"{\\rtf1 " + a10 + L"...\\par b}"},
      {"groups and control words after the cut stay", L"{\\rtf1 " + a10 + L"{\\b bold}x\\par}",
       L"{\\rtf1 " + a10 + L"{\\b ...}\\par}"},
      {"escaped characters count as one and are cut whole", L"{\\rtf1 " + Repeat(L"\\'e4", 12) + L"}",
       L"{\\rtf1 " + Repeat(L"\\'e4", 10) + L"...}"},
      {"a Unicode character and its fallback", L"{\\rtf1 " + Repeat(L"a", 9) + L"\\u1234?bc}",
       L"{\\rtf1 " + Repeat(L"a", 9) + L"\\u1234...}"},
      {"picture data is no text", L"{\\rtf1 {\\pict\\pngblip " + Repeat(L"0f", 40) + L"}x}",
       L"{\\rtf1 {\\pict\\pngblip " + Repeat(L"0f", 40) + L"}x}"},
      {"nor are ignorable destinations", L"{\\rtf1 {\\*\\generator " + Repeat(L"g", 30) + L"}" + a12 + L"}",
       L"{\\rtf1 {\\*\\generator " + Repeat(L"g", 30) + L"}" + a10 + L"...}"},
      {"binary data is taken whole", L"{\\rtf1 {\\pict\\bin20 " + Repeat(L"}", 20) + L"}" + a12 + L"}",
       L"{\\rtf1 {\\pict\\bin20 " + Repeat(L"}", 20) + L"}" + a10 + L"...}"},
      {"a binary length past the end stops there", L"{\\rtf1 \\bin2000000000 xyz", L"{\\rtf1 \\bin2000000000 xyz"},
      {"a line break after a backslash ends a paragraph", L"{\\rtf1 " + a10 + L"\\\n" + a10 + L"}",
       L"{\\rtf1 " + a10 + L"\\\n" + a10 + L"}"},
      {"unbalanced braces do no harm", L"}}{" + a12, L"}}{" + a10 + L"..."},
  };
  // EXPECT_EQ lets the remaining cases run after a mismatch, and the name tells which one failed.
  for (const auto& c : cases) EXPECT_EQ(CutLongRtfParagraphs(c.rtf, 10), c.expected) << c.name;
}

}  // namespace
}  // namespace zv
