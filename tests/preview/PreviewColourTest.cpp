/*
 * Checks how text from a preset becomes a colour and how a colour is written for a template. A
 * specification names the notation, the value is read by it, and the tables give success together
 * with the expected channels. The tables also pin down lenient results, such as black for a
 * specification too short to use, so a stricter parser would fail here. The number reader, the HSL
 * conversion and the output formats are tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "preview/PreviewColour.h"

namespace zv {
namespace {

// One row of the tables. Where ok is false the colour is left as {} and is not compared.
struct ColourCase {
  std::wstring specification, value;
  bool ok;
  TColour colour;  // red, green, blue, alpha
};

void ExpectColours(const std::vector<ColourCase>& cases) {
  for (const ColourCase& c : cases) {
    TColour colour;
    const bool ok = ParseColour(c.specification, c.value, colour);
    EXPECT_EQ(ok, c.ok) << c.specification << L" / " << c.value;
    // With a failure on either side there is no colour worth comparing; a disagreement about
    // success has been reported just above.
    if (!ok || !c.ok) continue;
    EXPECT_TRUE(colour == c.colour) << c.specification << L" / " << c.value << " gives " << int(colour.Red) << ","
                                    << int(colour.Green) << "," << int(colour.Blue) << "," << int(colour.Alpha);
  }
}

// Letters after H give the order of the digits: HBGR reads 0080ff as blue 00, green 80, red FF.
// Short forms double each digit, so F0A is FF00AA and 8F0A has alpha 88. With HARGB, six digits
// leave alpha 0 and seven give it a single digit, so 1FF00AA has alpha 01, but three digits are
// refused.
TEST(ParseColour, Hexadecimal) {
  ExpectColours({
      {L"HRGB", L"ff00aa", true, {0xFF, 0x00, 0xAA, 0}},
      {L"HRGB", L"F0A", true, {0xFF, 0x00, 0xAA, 0}},
      {L"HBGR", L"0080ff", true, {0xFF, 0x80, 0x00, 0}},
      {L"HRGB", L"FF00A", false, {}},
      {L"HRGB", L"FF00AA0", false, {}},
      {L"HRGB", L"GG0000", false, {}},
      {L"HRGB", L"#FF8000", false, {}},  // the notation has no prefix
      {L"#HRGB", L"#ff8000", true, {0xFF, 0x80, 0x00, 0}},
      {L"#HRGB", L"#f80", true, {0xFF, 0x88, 0x00, 0}},
      {L"#HRGB", L"ff8000", false, {}},  // the prefix is required
      {L"$HRGB", L"#ff8000", false, {}},
      {L"$HBGR", L"$0080FF", true, {0xFF, 0x80, 0x00, 0}},
      {L"HARGB", L"FF00AA", true, {0xFF, 0x00, 0xAA, 0}},
      {L"HARGB", L"1FF00AA", true, {0xFF, 0x00, 0xAA, 0x01}},
      {L"HARGB", L"80FF00AA", true, {0xFF, 0x00, 0xAA, 0x80}},
      {L"HARGB", L"8F0A", true, {0xFF, 0x00, 0xAA, 0x88}},
      {L"HARGB", L"F0A", false, {}},
      {L"HARGB", L"80FF00AA0", false, {}},
      {L"#HABGR", L"#80aa00ff", true, {0xFF, 0x00, 0xAA, 0x80}},
  });
}

// The first colour letter is the lowest byte: 33023 is 0x80FF, so IRGB gives red FF and green 80,
// while IBGR gives blue FF. Numbers wrap at 32 bits, so 4294967296 becomes 0. Reading stops at the
// first character that is not part of a number: 12px is 12 and a leading space gives 0, yet an
// empty value fails.
TEST(ParseColour, DecimalIntegersWrapAround) {
  ExpectColours({
      {L"IRGB", L"33023", true, {0xFF, 0x80, 0x00, 0}},
      {L"IBGR", L"33023", true, {0x00, 0x80, 0xFF, 0}},
      {L"IRGB", L"-1", true, {0xFF, 0xFF, 0xFF, 0}},
      {L"IRGB", L"4294967296", true, {0, 0, 0, 0}},
      {L"IRGB", L"12px", true, {12, 0, 0, 0}},
      {L"IRGB", L" 5", true, {0, 0, 0, 0}},
      {L"IRGBA", L"16777216", true, {0, 0, 0, 1}},
      {L"IBGRA", L"4278190335", true, {0x00, 0x00, 0xFF, 0xFF}},
      {L"IRGB", L"", false, {}},
  });
}

// Percentages are taken of 255 and halves round to the even number: 50% is 127.5 and becomes 128.
// Out of range rgb numbers wrap, whereas saturation or lightness outside 0 to 100 is refused. Hue
// is an angle, so -30 equals 330, and 370 acts as 10: 10/60 of 255 is 42.5, hence 42. A missing
// alpha fails for rgba but is read as 0 for hsla.
TEST(ParseColour, FunctionalNotations) {
  ExpectColours({
      {L"rgb", L"rgb(255, 50%, 0)", true, {0xFF, 0x80, 0x00, 0}},
      {L"rgb", L"rgb(100%,0%,0%)", true, {0xFF, 0, 0, 0}},
      {L"rgb", L"rgb(256, -1, 128.5)", true, {0, 0xFF, 128, 0}},  // modulo 256, halves to even
      {L"rgb", L"rgb(1e2, 0, 0)", true, {100, 0, 0, 0}},
      {L"rgb", L"rgb(255, 0)", false, {}},
      {L"rgb", L"rgb", false, {}},
      {L"rgb", L"rgb(", false, {}},
      {L"rgb", L"rgb(1e999, 0, 0)", false, {}},
      {L"rgba", L"rgba(255, 0, 0, 0.5)", true, {0xFF, 0, 0, 128}},
      {L"rgba", L"rgba(255, 0, 0)", false, {}},
      {L"hsl", L"hsl(0, 100%, 50%)", true, {0xFF, 0, 0, 0}},
      {L"hsl", L"hsl(120, 100%, 25%)", true, {0, 0x80, 0, 0}},
      {L"hsl", L"hsl(-120, 100%, 50%)", true, {0, 0, 0xFF, 0}},
      {L"hsl", L"hsl(-30, 100%, 50%)", true, {0xFF, 0, 0x80, 0}},
      {L"hsl", L"hsl(330, 100%, 50%)", true, {0xFF, 0, 0x80, 0}},
      {L"hsl", L"hsl(370, 100%, 50%)", true, {0xFF, 42, 0, 0}},  // 42.5 to even
      {L"hsl", L"hsl(0, 0%, 50%)", true, {0x80, 0x80, 0x80, 0}},
      {L"hsl", L"hsl(30, 150, 50)", false, {}},
      {L"hsl", L"hsl(30, -1, 50)", false, {}},
      {L"hsl", L"hsl(30, 100, 101)", false, {}},
      {L"hsl", L"hsl(30, 100)", false, {}},
      {L"hsla", L"hsla(120, 100%, 25%)", true, {0, 0x80, 0, 0}},
      {L"hsla", L"hsla(120, 100%, 25%, 1)", true, {0, 0x80, 0, 0xFF}},
  });
}

// Success with black differs from failure, so a caller cannot tell these short forms from a real
// black. Length alone does not decide: HR passes while XY, just as short, is refused. Notation
// names are matched with letter case.
TEST(ParseColour, SpecificationShapes) {
  ExpectColours({
      {L"", L"#123456", true, {}},  // too short to name a notation: black
      {L"#", L"#123456", true, {}},
      {L"#H", L"#123456", true, {}},
      {L"HR", L"123456", true, {}},
      {L"XY", L"123456", false, {}},
      {L"HXY", L"123456", false, {}},
      {L"Hsl", L"hsl(0,0,0)", false, {}},
      {L"HRGBA", L"123456", false, {}},
      {L"rgbx", L"rgb(0,0,0)", false, {}},
      {L"HRGB", L"", false, {}},
  });
}

// The start of the value picks the notation: # reads red first, $ reads blue first, and plain
// digits are read as IRGB. The # form takes no alpha here, so four digits fail.
TEST(ParseColour, ChoosingByTheValue) {
  ExpectColours({
      {L"@", L"#ff8000", true, {0xFF, 0x80, 0x00, 0}},
      {L"@", L"$0080ff", true, {0xFF, 0x80, 0x00, 0}},
      {L"@", L"33023", true, {0xFF, 0x80, 0x00, 0}},
      {L"@", L"rgb(255, 128, 0)", true, {0xFF, 0x80, 0x00, 0}},
      {L"@", L"hsl(30, 100%, 50%)", true, {0xFF, 0x80, 0x00, 0}},
      {L"@", L"RGB(255, 128, 0)", true, {}},  // capitals choose nothing: black
      {L"@", L"HSL(30, 100%, 50%)", true, {}},
      {L"@", L"#ff80", false, {}},
      {L"@", L"", false, {}},
  });
}

// Spaces inside a number are skipped, a comma counts as the decimal point, and a second point ends
// the number. A minus sign counts only as the very first character, which is why a space before it
// turns -5 into 5. Text without digits is 0, not an error.
TEST(DecimalNumber, Forms) {
  struct Case {
    std::wstring text;
    double value;
  } cases[] = {
      {L"50%", 50},  {L"1 2", 12},     {L"1.5e2", 150}, {L"1.5E+1", 15}, {L"2e-1", 0.2}, {L"-3.25", -3.25},
      {L"1,5", 1.5}, {L"1.2.3", 1.2},  {L"E5", 0},      {L" -5", 5},     {L"", 0},       {L"abc", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DecimalNumber(c.text), c.value) << c.text;
  // Too large an exponent gives infinity instead of a failure, so whoever uses the result has to
  // test for it. Too small a one ends at 0.
  EXPECT_TRUE(std::isinf(DecimalNumber(L"1e999")));
  EXPECT_EQ(DecimalNumber(L"1e-999"), 0.0);
}

// Channels are fractions from 0 to 1, not bytes. With saturation 0 the hue has no effect and the
// channels equal the lightness, 0.4.
TEST(HslToRgb, GreyAndPrimaries) {
  const TRgbFractions grey = HslToRgb(0.25, 0.0, 0.4);
  EXPECT_DOUBLE_EQ(grey.Red, 0.4);
  EXPECT_DOUBLE_EQ(grey.Blue, 0.4);
  const TRgbFractions red = HslToRgb(0.0, 1.0, 0.5);
  EXPECT_DOUBLE_EQ(red.Red, 1.0);
  EXPECT_DOUBLE_EQ(red.Green, 0.0);
  EXPECT_DOUBLE_EQ(red.Blue, 0.0);
}

// Format names are matched with letter case, and an unknown one gives empty text. HTML pads to two
// digits, so 8 becomes 08.
TEST(FormatColour, Formats) {
  EXPECT_EQ(FormatColour(L"RTF", 255, 128, 0), L"\\red255\\green128\\blue0;");
  EXPECT_EQ(FormatColour(L"HTML", 255, 8, 0), L"#FF0800");
  EXPECT_EQ(FormatColour(L"html", 1, 2, 3), L"");
  EXPECT_EQ(FormatColour(L"", 1, 2, 3), L"");
}

}  // namespace
}  // namespace zv
