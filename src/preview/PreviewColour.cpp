/*
 * Turns colour text into channel bytes, and channel bytes into RTF or HTML text. ParseColour first
 * settles on a notation and a prefix, from the specification or, for "@", from the value itself;
 * it then upper-cases the value and hands it to the reader of that notation's family. The rgb and
 * hsl readers share DecimalNumber for the numbers and ToByte for the rounding. A reader may have
 * stored some channels before it fails, so the colour is meaningful only when ParseColour returns
 * true.
 */
#include "preview/PreviewColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "foundation/TextUtils.h"

namespace zv {
namespace {

enum class Family { kHex, kInteger, kRgb, kHsl };

// One row of the notation table. blueFirst swaps the outer two channels; alpha says that the value
// has room for a fourth one.
struct Notation {
  const wchar_t* name;
  Family family;
  bool blueFirst;
  bool alpha;
};

constexpr Notation kNotations[] = {
    {L"HRGB", Family::kHex, false, false},      {L"HBGR", Family::kHex, true, false},
    {L"HARGB", Family::kHex, false, true},      {L"HABGR", Family::kHex, true, true},
    {L"IRGB", Family::kInteger, false, false},  {L"IBGR", Family::kInteger, true, false},
    {L"IRGBA", Family::kInteger, false, true},  {L"IBGRA", Family::kInteger, true, true},
    {L"rgb", Family::kRgb, false, false},       {L"rgba", Family::kRgb, false, true},
    {L"hsl", Family::kHsl, false, false},       {L"hsla", Family::kHsl, false, true},
};

// How "@" chooses from the value's first character (digits choose IRGB).
struct ValueLead {
  wchar_t first;
  const wchar_t* notation;
  wchar_t prefix;
};
constexpr ValueLead kValueLeads[] = {
    {L'#', L"HRGB", L'#'}, {L'$', L"HBGR", L'$'}, {L'h', L"hsl", 0}, {L'r', L"rgb", 0}};

constexpr wchar_t kNotationLetters[] = L"HIrh";

// A notation (nullptr: none, the colour stays black) and the prefix the
// hexadecimal notations require in the value (0: none).
struct Selection {
  const Notation* notation = nullptr;
  wchar_t prefix = 0;
};

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

const Notation* FindNotation(std::wstring_view name) {
  for (const Notation& notation : kNotations)
    if (name == notation.name) return &notation;
  return nullptr;
}

// Splits the specification into a prefix character and a name: "$HBGR" gives '$' and HBGR. One
// that ends before a name can be told, such as "$" or "HR", gives a selection without a notation;
// an unknown name such as "HXYZ" gives nothing, which ParseColour reports as a failure.
std::optional<Selection> SelectBySpecification(std::wstring_view spec) {
  Selection selection;
  if (spec.size() >= 2 && !IsAsciiLetter(spec[0])) {
    selection.prefix = spec[0];
    spec.remove_prefix(1);
  }
  if (spec.size() < 2) return selection;
  if (std::wstring_view(kNotationLetters).find(spec[0]) == std::wstring_view::npos) return std::nullopt;
  if (spec.size() < 3) return selection;
  selection.notation = FindNotation(spec);
  if (!selection.notation) return std::nullopt;
  return selection;
}

// Reads value[0] unchecked, as ParseColour has already turned an empty value away. It sees the
// value before upper-casing, so only a small 'h' or 'r' selects hsl or rgb.
Selection SelectByValue(std::wstring_view value) {
  if (IsDigit(value[0])) return {FindNotation(L"IRGB"), 0};
  for (const ValueLead& lead : kValueLeads)
    if (value[0] == lead.first) return {FindNotation(lead.notation), lead.prefix};
  return {};
}

// HexDigit knows only the capitals A to F, so values pass through here before they are read. A
// prefix is never an ASCII letter and so still matches afterwards.
std::wstring AsciiUpperCase(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return upper;
}

void SetChannels(TColour& colour, uint8_t first, uint8_t second, uint8_t third, bool blueFirst) {
  colour.Red = blueFirst ? third : first;
  colour.Green = second;
  colour.Blue = blueFirst ? first : third;
}

// --- hexadecimal ---

int HexDigit(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  return c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
}

uint8_t HexByte(std::wstring_view digits) {
  int value = 0;
  for (wchar_t c : digits) value = value * 16 + HexDigit(c);
  return static_cast<uint8_t>(value);
}

bool ReadHex(std::wstring text, const Selection& selection, TColour& colour) {
  const Notation& n = *selection.notation;
  if (selection.prefix) {
    if (text.empty() || text[0] != selection.prefix) return false;
    text.erase(0, 1);
  }
  // The short form writes each digit twice: "F80" becomes "FF8800", and with alpha "8F80" becomes
  // "88FF8800".
  if (text.size() == (n.alpha ? 4u : 3u)) {
    std::wstring doubled;
    for (wchar_t c : text) doubled.append(2, c);
    text = doubled;
  }
  const bool lengthFits = n.alpha ? text.size() >= 6 && text.size() <= 8 : text.size() == 6;
  if (!lengthFits) return false;
  for (wchar_t c : text)
    if (HexDigit(c) < 0) return false;
  const std::wstring_view digits(text);
  // The last six digits are the colour and up to two before them the alpha: "7FF8800" has alpha 7
  // and the channels FF, 88 and 00. With none left over, HexByte gets an empty view and returns 0.
  const size_t alphaDigits = digits.size() - 6;
  colour.Alpha = HexByte(digits.substr(0, alphaDigits));
  SetChannels(colour, HexByte(digits.substr(alphaDigits, 2)), HexByte(digits.substr(alphaDigits + 2, 2)),
              HexByte(digits.substr(alphaDigits + 4, 2)), n.blueFirst);
  return true;
}

// --- decimal integer ---

bool ReadInteger(const std::wstring& text, const Selection& selection, TColour& colour) {
  const auto number = static_cast<uint32_t>(ParseLeadingInteger(text));
  // Byte 0 is the lowest: the number 255 fills red in IRGB but blue in IBGR, and 65280 fills green
  // in both. Alpha, where the notation has it, is the highest byte.
  const auto byte = [number](int i) { return static_cast<uint8_t>(number >> (8 * i)); };
  SetChannels(colour, byte(0), byte(1), byte(2), selection.notation->blueFirst);
  if (selection.notation->alpha) colour.Alpha = byte(3);
  return true;
}

// --- functional notations ---

double RoundHalfEven(double x) {
  // An exact half goes to the even neighbour: 2.5 / 2 = 1.25 rounds to 1 and gives 2, while 3.5 /
  // 2 = 1.75 rounds to 2 and gives 4. std::round alone would turn 2.5 into 3.
  if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
  return std::round(x);
}

// Computed channels carry floating-point noise (127.49999999999997 for an
// exact 127.5), which would make equal colours round apart; they are snapped
// to nine decimals first.
double WithoutNoise(double x) {
  constexpr double kScale = 1e9;
  // The bound keeps the scaled number below 1e15, where a double still holds whole numbers
  // exactly; larger values pass through unchanged.
  return std::fabs(x) < 1e6 ? std::round(x * kScale) / kScale : x;
}

// The number rounded and taken modulo 256; nothing for an infinite number.
std::optional<uint8_t> ToByte(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  double byte = std::fmod(RoundHalfEven(WithoutNoise(x)), 256.0);
  // std::fmod keeps the sign of its first argument, so -1 arrives here as -1 and becomes 255.
  // Channels wrap rather than clamp: 256 becomes 0.
  if (byte < 0) byte += 256.0;
  return static_cast<uint8_t>(byte);
}

// The text after the first "("; nothing when nothing follows it.
std::optional<std::wstring> Arguments(std::wstring text) {
  CutToken(text, L"(");
  if (text.empty()) return std::nullopt;
  return text;
}

// The next component, cut at `separator`, without leading blanks; nothing
// when no text is left.
std::optional<std::wstring> NextComponent(std::wstring& rest, const wchar_t* separator) {
  if (rest.empty()) return std::nullopt;
  return TrimLeft(CutToken(rest, separator));
}

std::optional<uint8_t> AlphaByte(std::wstring& rest) {
  const auto component = NextComponent(rest, L")");
  if (!component) return std::nullopt;
  return ToByte(DecimalNumber(*component) * 255.0);
}

bool ReadRgb(const std::wstring& text, const Selection& selection, TColour& colour) {
  auto rest = Arguments(text);
  if (!rest) return false;
  const bool alpha = selection.notation->alpha;
  std::array<uint8_t*, 3> channels = {&colour.Red, &colour.Green, &colour.Blue};
  for (size_t i = 0; i < channels.size(); ++i) {
    const auto component = NextComponent(*rest, i < 2 || alpha ? L"," : L")");
    if (!component) return false;
    double number = DecimalNumber(*component);
    // A '%' anywhere in the component makes it a share of 255: "50%" is 127.5, which ToByte rounds
    // to 128.
    if (component->find(L'%') != std::wstring::npos) number = number / 100.0 * 255.0;
    const auto byte = ToByte(number);
    if (!byte) return false;
    *channels[i] = *byte;
  }
  if (!alpha) return true;
  // Unlike hsla, rgba fails when no text is left for the alpha.
  const auto byte = AlphaByte(*rest);
  if (byte) colour.Alpha = *byte;
  return byte.has_value();
}

bool InUnitRange(double x) { return x >= 0.0 && x <= 1.0; }

bool ReadHsl(const std::wstring& text, const Selection& selection, TColour& colour) {
  auto rest = Arguments(text);
  if (!rest) return false;
  const bool alpha = selection.notation->alpha;
  const auto hueText = NextComponent(*rest, L",");
  const auto saturationText = NextComponent(*rest, L",");
  const auto lightnessText = NextComponent(*rest, alpha ? L"," : L")");
  if (!hueText || !saturationText || !lightnessText) return false;
  // The hue is rounded to whole degrees before it is reduced to a fraction of a turn: 380 becomes
  // 20 / 360.
  const double hue = std::fmod(RoundHalfEven(DecimalNumber(*hueText)), 360.0) / 360.0;
  const double saturation = DecimalNumber(*saturationText) / 100.0;
  const double lightness = DecimalNumber(*lightnessText) / 100.0;
  if (!InUnitRange(saturation) || !InUnitRange(lightness)) return false;
  const TRgbFractions rgb = HslToRgb(hue, saturation, lightness);
  const auto red = ToByte(rgb.Red * 255.0), green = ToByte(rgb.Green * 255.0), blue = ToByte(rgb.Blue * 255.0);
  if (!red || !green || !blue) return false;
  SetChannels(colour, *red, *green, *blue, false);
  if (!alpha || rest->empty()) return true;  // the alpha of hsla may be left out
  const auto byte = AlphaByte(*rest);
  if (byte) colour.Alpha = *byte;
  return byte.has_value();
}

bool ReadInNotation(const std::wstring& value, const Selection& selection, TColour& colour) {
  switch (selection.notation->family) {
    case Family::kHex: return ReadHex(value, selection, colour);
    case Family::kInteger: return ReadInteger(value, selection, colour);
    case Family::kRgb: return ReadRgb(value, selection, colour);
    case Family::kHsl: return ReadHsl(value, selection, colour);
  }
  return false;
}

// --- DecimalNumber ---

constexpr int kExponentLimit = 400;  // beyond it every double is 0 or infinite

// The loop ends at kExponentLimit, so even a huge exponent costs at most 400 steps; the result is
// infinite from 309 on.
double PowerOfTen(int exponent) {
  double power = 1.0;
  for (int i = 0; i < exponent && i < kExponentLimit; ++i) power *= 10.0;
  return power;
}

// The integer after an 'E': an optional sign, then digits.
int ExponentAt(std::wstring_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) ++i;
  int exponent = 0;
  // Capping after each digit keeps a long run of digits from overflowing the int: the largest
  // value in between is 400 * 10 + 9 = 4009.
  for (; i < text.size() && IsDigit(text[i]); ++i)
    exponent = std::min(exponent * 10 + (text[i] - L'0'), kExponentLimit);
  return negative ? -exponent : exponent;
}

std::wstring TwoHexDigits(uint8_t byte) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

std::wstring RtfColour(uint8_t red, uint8_t green, uint8_t blue) {
  return L"\\red" + IntToStr(red) + L"\\green" + IntToStr(green) + L"\\blue" + IntToStr(blue) + L";";
}

std::wstring HtmlColour(uint8_t red, uint8_t green, uint8_t blue) {
  return L"#" + TwoHexDigits(red) + TwoHexDigits(green) + TwoHexDigits(blue);
}

struct OutputFormat {
  const wchar_t* name;
  std::wstring (*format)(uint8_t, uint8_t, uint8_t);
};
constexpr OutputFormat kOutputFormats[] = {{L"RTF", RtfColour}, {L"HTML", HtmlColour}};

}  // namespace

bool ParseColour(std::wstring_view specification, std::wstring_view value, TColour& colour) {
  if (value.empty()) return false;
  const std::optional<Selection> selection =
      specification == L"@" ? SelectByValue(value) : SelectBySpecification(specification);
  if (!selection) return false;
  // The specification was too short, or "@" met an unknown first character. This counts as
  // success, and the colour keeps what the caller put into it.
  if (!selection->notation) return true;
  return ReadInNotation(AsciiUpperCase(value), *selection, colour);
}

// Gathers all digits into one whole number, counts those after the separator and scales once at
// the end: "12.5" is 125 with one fraction digit, so 125 / 10. A '-' counts only as the very first
// character.
double DecimalNumber(std::wstring_view text) {
  const bool negative = !text.empty() && text[0] == L'-';
  double digits = 0.0;
  int fractionDigits = 0, exponent = 0;
  bool inFraction = false;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (IsDigit(c)) {
      digits = digits * 10.0 + (c - L'0');
      if (inFraction) ++fractionDigits;
    } else if (c == L'.' || c == L',') {
      // A second separator ends the number: "1.2.3" is 1.2.
      if (inFraction) break;
      inFraction = true;
    } else if (c == L'E' || c == L'e') {
      exponent = ExponentAt(text.substr(i + 1));
      break;
    }
  }
  // The written exponent and the fraction digits merge into one: "1.25E3" has the digits 125 and 3
  // - 2 = 1, so 1250.
  exponent -= fractionDigits;
  // Small powers of ten are exact in a double while 0.1 is not, so a negative exponent divides
  // instead of multiplying by tenths.
  const double value = exponent >= 0 ? digits * PowerOfTen(exponent) : digits / PowerOfTen(-exponent);
  return negative ? -value : value;
}

// q and p are the highest and lowest channel values, and the three channels read one ramp a third
// of a turn apart. Hue 1/3 with saturation 1 and lightness 0.5 gives q = 1 and p = 0; the ramp is
// then read at 2/3, 1/3 and 0, which yields pure green.
TRgbFractions HslToRgb(double hue, double saturation, double lightness) {
  if (saturation == 0.0) return {lightness, lightness, lightness};
  const double q =
      lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
  const double p = 2.0 * lightness - q;
  const auto channel = [p, q](double t) {
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (6.0 * t < 1.0) return p + (q - p) * 6.0 * t;
    if (2.0 * t < 1.0) return q;
    if (3.0 * t < 2.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
  };
  return {channel(hue + 1.0 / 3.0), channel(hue), channel(hue - 1.0 / 3.0)};
}

std::wstring FormatColour(std::wstring_view format, uint8_t red, uint8_t green, uint8_t blue) {
  for (const OutputFormat& output : kOutputFormats)
    if (format == output.name) return output.format(red, green, blue);
  return {};
}

}  // namespace zv
