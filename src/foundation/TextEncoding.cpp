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

uint32_t ByteAt(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

void AppendCodePoint(std::wstring& out, uint32_t cp) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
      return;
    }
  }
  out.push_back(static_cast<wchar_t>(cp));
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t hi = ByteAt(bytes, i + (bigEndian ? 0 : 1));
    const uint32_t lo = ByteAt(bytes, i + (bigEndian ? 1 : 0));
    out.push_back(static_cast<wchar_t>((hi << 8) | lo));
  }
  if constexpr (sizeof(wchar_t) == 4) {
    // Join surrogate pairs into code points; unpaired halves stay as they are.
    std::wstring joined;
    joined.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      const uint32_t u = static_cast<uint32_t>(out[i]);
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < out.size()) {
        const uint32_t v = static_cast<uint32_t>(out[i + 1]);
        if (v >= 0xDC00 && v <= 0xDFFF) {
          joined.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
          ++i;
          continue;
        }
      }
      joined.push_back(out[i]);
    }
    return joined;
  }
  return out;
}

std::wstring DecodeUtf32(std::string_view bytes, bool bigEndian) {
  std::wstring out;
  out.reserve(bytes.size() / 4);
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    uint32_t cp = 0;
    for (size_t k = 0; k < 4; ++k) cp |= ByteAt(bytes, i + k) << (8 * (bigEndian ? 3 - k : k));
    AppendCodePoint(out, cp > 0x10FFFF ? 0xFFFD : cp);
  }
  return out;
}

void AppendUnit(std::string& out, uint32_t unit, bool bigEndian) {
  const char hi = static_cast<char>(unit >> 8);
  const char lo = static_cast<char>(unit & 0xFF);
  out.push_back(bigEndian ? hi : lo);
  out.push_back(bigEndian ? lo : hi);
}

void AppendUtf16(std::string& out, std::wstring_view text, bool bigEndian) {
  out.reserve(out.size() + text.size() * 2);
  for (const wchar_t c : text) {
    uint32_t cp = static_cast<uint32_t>(c);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendUnit(out, 0xD800 + (cp >> 10), bigEndian);
      AppendUnit(out, 0xDC00 + (cp & 0x3FF), bigEndian);
    } else {
      AppendUnit(out, cp, bigEndian);
    }
  }
}

}  // namespace

TTextEncoding DetectTextEncoding(std::string_view bytes, size_t* markLength) {
  for (const Mark& mark : kMarks) {
    if (bytes.substr(0, mark.bytes.size()) == mark.bytes) {
      if (markLength) *markLength = mark.bytes.size();
      return mark.encoding;
    }
  }
  if (markLength) *markLength = 0;
  return teAnsi;
}

std::wstring DecodeText(std::string_view bytes, TTextEncoding encoding) {
  std::wstring text;
  switch (encoding) {
    case teAnsi: text = AnsiToWide(bytes); break;
    case teUtf8: text = Utf8ToWide(bytes); break;
    case teUtf16LE: text = DecodeUtf16(bytes, false); break;
    case teUtf16BE: text = DecodeUtf16(bytes, true); break;
    case teUtf32LE: text = DecodeUtf32(bytes, false); break;
    case teUtf32BE: text = DecodeUtf32(bytes, true); break;
  }
  const size_t nul = text.find(L'\0');
  if (nul != std::wstring::npos) text.resize(nul);
  return text;
}

std::string_view EncodingMark(TTextEncoding encoding) {
  switch (encoding) {
    case teAnsi: return {};
    case teUtf8: return "\xEF\xBB\xBF";
    case teUtf16BE: return "\xFE\xFF";
    case teUtf16LE:
    case teUtf32LE:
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
