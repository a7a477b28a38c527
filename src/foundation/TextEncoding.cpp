/*
 * Recognises a text's encoding by its leading mark and converts between bytes and wide strings. A
 * caller detects the encoding, skips the reported mark length and decodes the rest; in the other
 * direction EncodeText joins EncodingMark and AppendEncoded. Those two must treat each encoding
 * alike, or the mark would announce something other than the bytes that follow.
 */
#include "foundation/TextEncoding.h"

#include "platform/Text.h"

namespace zv {
namespace {

struct Mark {
  std::string_view bytes;
  TTextEncoding encoding;
};

// Checked in this order: the UTF-32LE mark starts with the UTF-16LE one.
constexpr Mark kMarks[] = {
    {std::string_view("\x00\x00\xFE\xFF", 4), teUtf32BE},
    {"\xEF\xBB\xBF", teUtf8},
    {"\xFE\xFF", teUtf16BE},
    {std::string_view("\xFF\xFE\x00\x00", 4), teUtf32LE},
    {"\xFF\xFE", teUtf16LE},
};

// Goes through unsigned char because a signed char 0xFF would widen to 0xFFFFFFFF and flood the
// other bytes when combined.
uint32_t ByteAt(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

void AppendCodePoint(std::wstring& out, uint32_t cp) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      // Splits the code point into a surrogate pair: 0x1F600 becomes 0xF600, whose upper bits 0x3D
      // give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
      return;
    }
  }
  out.push_back(static_cast<wchar_t>(cp));
}

std::wstring DecodeUtf32(std::string_view bytes, bool bigEndian) {
  std::wstring out;
  out.reserve(bytes.size() / 4);
  // One to three bytes left over at the end form no whole unit and are dropped.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    uint32_t cp = 0;
    for (size_t k = 0; k < 4; ++k) cp |= ByteAt(bytes, i + k) << (8 * (bigEndian ? 3 - k : k));
    AppendCodePoint(out, cp > 0x10FFFF ? 0xFFFD : cp);
  }
  return out;
}

}  // namespace

TTextEncoding DetectTextEncoding(std::string_view bytes, size_t* markLength) {
  for (const Mark& mark : kMarks) {
    // substr shortens itself to the bytes there are, so an input shorter than the mark compares
    // unequal.
    if (bytes.substr(0, mark.bytes.size()) == mark.bytes) {
      if (markLength) *markLength = mark.bytes.size();
      return mark.encoding;
    }
  }
  if (markLength) *markLength = 0;
  return teAnsi;
}

std::wstring DecodeText(std::string_view bytes, TTextEncoding encoding) {
  switch (encoding) {
    case teAnsi: return AnsiToWide(bytes);
    case teUtf8: return Utf8ToWide(bytes);
    case teUtf16LE: return Utf16ToWide(bytes, false);
    case teUtf16BE: return Utf16ToWide(bytes, true);
    case teUtf32LE: return DecodeUtf32(bytes, false);
    case teUtf32BE: return DecodeUtf32(bytes, true);
  }
  return {};
}

std::string_view EncodingMark(TTextEncoding encoding) {
  switch (encoding) {
    case teAnsi: return {};
    case teUtf8: return "\xEF\xBB\xBF";
    case teUtf16BE: return "\xFE\xFF";
    case teUtf16LE:
    case teUtf32LE:
    // Shares the UTF-16LE mark because AppendEncoded writes UTF-16LE for both UTF-32 encodings;
    // the saved bytes are then detected as teUtf16LE.
    case teUtf32BE: return "\xFF\xFE";
  }
  return {};
}

void AppendEncoded(std::string& out, std::wstring_view text, TTextEncoding encoding) {
  switch (encoding) {
    case teAnsi: AppendAnsi(out, text); return;
    case teUtf8: AppendUtf8(out, text); return;
    case teUtf16BE: AppendUtf16(out, text, true); return;
    case teUtf16LE:
    case teUtf32LE:
    case teUtf32BE: AppendUtf16(out, text, false); return;
  }
}

std::string EncodeText(std::wstring_view text, TTextEncoding encoding) {
  std::string out(EncodingMark(encoding));
  AppendEncoded(out, text, encoding);
  return out;
}

}  // namespace zv
