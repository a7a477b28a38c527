#pragma once
// Colours read from preset values in many notations (#RRGGBB, $BBGGRR,
// decimal integers, rgb(), hsl() ...) and written for an RTF colour table or
// as an HTML colour code.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

struct TColour {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Alpha = 0;  // read by some notations, written by none
  bool operator==(const TColour&) const = default;
};

// Reads `value` in the notation `specification` names ("HRGB", "$HBGR",
// "IRGBA", "rgb", "hsla", "@" to choose by the value's first character ...).
// False when the value does not fit the notation or the notation is
// malformed; a specification too short to name a notation gives black.
bool ParseColour(std::wstring_view specification, std::wstring_view value, TColour& colour);

// The number reader of the functional notations: an optional leading '-',
// digits, the first '.' or ',' as the decimal separator, 'E' followed by a
// power of ten; every other character is skipped ("50%" is 50, "1 2" is 12).
double DecimalNumber(std::wstring_view text);

struct TRgbFractions {
  double Red = 0;
  double Green = 0;
  double Blue = 0;
};
// hue as a fraction of a turn, saturation and lightness 0..1.
TRgbFractions HslToRgb(double hue, double saturation, double lightness);

// "RTF": "\redR\greenG\blueB;"; "HTML": "#RRGGBB"; any other format name
// (compared with letter case) gives the empty text.
std::wstring FormatColour(std::wstring_view format, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace zv
