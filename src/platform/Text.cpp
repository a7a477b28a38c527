#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zv {
namespace {

constexpr uint32_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at bytes[i] and its code point, or 0.
size_t DecodeUtf8Sequence(std::string_view bytes, size_t i, uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(bytes[i]);
  size_t len;
  uint32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, min = 0x80, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, min = 0x800, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if (!IsContinuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Copies the ASCII characters at bytes[i], eight at a time while it can;
// false when bytes[i] is not ASCII.
bool AsciiRun(std::string_view bytes, size_t& i, wchar_t*& out) {
  const size_t start = i;
  uint64_t eight = 0;
  while (i + 8 <= bytes.size() && (std::memcpy(&eight, bytes.data() + i, 8), (eight & 0x8080808080808080u) == 0)) {
    for (size_t k = 0; k < 8; ++k) out[k] = static_cast<wchar_t>(bytes[i + k]);
    out += 8;
    i += 8;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) *out++ = static_cast<wchar_t>(bytes[i++]);
  return i > start;
}

wchar_t* AppendCodePoint(wchar_t* out, uint32_t cp) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *out++ = static_cast<wchar_t>(0xD800 + (cp >> 10));
      *out++ = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
      return out;
    }
  }
  *out++ = static_cast<wchar_t>(cp);
  return out;
}

// Writes the UTF-8 bytes of `cp` at `out`, which has room for four; returns
// how many.
size_t PutUtf8CodePoint(char* out, uint32_t cp) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Writes the UTF-8 bytes of the character at text[i] at `out` (room for
// four): an escaped byte as that byte, a UTF-16 surrogate pair as one code
// point (i then moves to its second half). Returns how many bytes.
size_t PutUtf8Char(std::wstring_view text, size_t& i, char* out) {
  uint32_t cp = static_cast<uint32_t>(text[i]);
  if (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF) {
    out[0] = static_cast<char>(cp - kEscapeBase);
    return 1;
  }
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
      const uint32_t low = static_cast<uint32_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
  }
  return PutUtf8CodePoint(out, cp);
}

// Copies the ASCII characters at the start of `text` to `out`, which has
// room for all of `text`; returns how many there were. Blocks of sixteen go
// through a local array, which nothing else can point into, so the compiler
// may do each block at once.
size_t NarrowAscii(std::wstring_view text, char* out) {
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= text.size(); i += kBlock) {
    char block[kBlock];
    uint32_t any = 0;
    for (size_t k = 0; k < kBlock; ++k) {
      const auto c = static_cast<uint32_t>(text[i + k]);
      any |= c;
      block[k] = static_cast<char>(c);
    }
    if (any >= 0x80) break;
    std::memcpy(out + i, block, kBlock);
  }
  for (; i < text.size() && static_cast<uint32_t>(text[i]) < 0x80; ++i) out[i] = static_cast<char>(text[i]);
  return i;
}

uint32_t ByteAt(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

void AppendUnit(std::string& out, uint32_t unit, bool bigEndian) {
  const char hi = static_cast<char>(unit >> 8);
  const char lo = static_cast<char>(unit & 0xFF);
  out.push_back(bigEndian ? hi : lo);
  out.push_back(bigEndian ? lo : hi);
}

}  // namespace

std::wstring Utf16ToWide(std::string_view bytes, bool bigEndian) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t hi = ByteAt(bytes, i + (bigEndian ? 0 : 1));
    const uint32_t lo = ByteAt(bytes, i + (bigEndian ? 1 : 0));
    out.push_back(static_cast<wchar_t>((hi << 8) | lo));
  }
  if constexpr (sizeof(wchar_t) == 4) {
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

std::string WideToUtf16(std::wstring_view text, bool bigEndian) {
  std::string out;
  AppendUtf16(out, text, bigEndian);
  return out;
}

size_t Utf8ToWide(std::string_view bytes, wchar_t* out) {
  wchar_t* o = out;
  for (size_t i = 0; i < bytes.size();) {
    if (AsciiRun(bytes, i, o)) continue;
    uint32_t cp = 0;
    const size_t len = DecodeUtf8Sequence(bytes, i, cp);
    if (len == 0) {
      *o++ = static_cast<wchar_t>(kEscapeBase + static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      o = AppendCodePoint(o, cp);
      i += len;
    }
  }
  return static_cast<size_t>(o - out);
}

std::wstring Utf8ToWide(std::string_view bytes) {
  std::wstring out(bytes.size(), L'\0');
  out.resize(Utf8ToWide(bytes, out.data()));
  return out;
}

void AppendUtf8(std::string& out, std::wstring_view text) {
  constexpr size_t kLongestSequence = 4;
  size_t at = out.size();
  // Room for the rest as ASCII, grown by half when a longer sequence needs
  // more: making room for the whole rest again at each non-ASCII character
  // filled it anew every time, which made a text of many of them quadratic.
  out.resize(at + text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t ascii = NarrowAscii(text.substr(i), out.data() + at);
    at += ascii;
    i += ascii;
    if (i == text.size()) break;
    const size_t needed = at + kLongestSequence + (text.size() - i - 1);
    if (out.size() < needed) out.resize(std::max(needed, out.size() + out.size() / 2));
    at += PutUtf8Char(text, i, out.data() + at);
  }
  out.resize(at);
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

std::string WideToAnsi(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  AppendAnsi(out, text);
  return out;
}

int CompareNoCase(std::wstring_view a, std::wstring_view b, wchar_t (*fold)(wchar_t)) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const wchar_t x = fold(a[i]);
    const wchar_t y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameTextNoCase(std::wstring_view a, std::wstring_view b, wchar_t (*fold)(wchar_t)) {
  return a.size() == b.size() && CompareNoCase(a, b, fold) == 0;
}

std::wstring_view TrimBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace zv
