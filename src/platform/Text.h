#pragma once
// Code-page conversion and case mapping: the two text services whose answer
// depends on the host system.

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The "ANSI" code page: CP_ACP on Windows. On Linux it is UTF-8, with every
// byte that is not part of valid UTF-8 carried as one escape character
// (U+DC80..U+DCFF), so AnsiToWide followed by WideToAnsi gives back the bytes.
std::wstring AnsiToWide(std::string_view bytes);
// The same into `out`, which has room for bytes.size() units (always
// enough); returns the number of units written.
size_t AnsiToWide(std::string_view bytes, wchar_t* out);
std::string WideToAnsi(std::wstring_view text);
void AppendAnsi(std::string& out, std::wstring_view text);

// Whether the ANSI code page is the UTF-8 above, converted by our own code
// (Linux), rather than the system's code page, which is worth converting
// only in long pieces (Windows).
#ifdef _WIN32
inline constexpr bool kAnsiIsUtf8 = false;
#else
inline constexpr bool kAnsiIsUtf8 = true;
#endif

// UTF-8 with byte escapes: every byte that is not part of valid UTF-8 becomes
// U+DC00 + byte, and WideToUtf8 turns those characters back into the byte.
std::wstring Utf8ToWide(std::string_view bytes);
size_t Utf8ToWide(std::string_view bytes, wchar_t* out);
std::string WideToUtf8(std::wstring_view text);
void AppendUtf8(std::string& out, std::wstring_view text);

// UTF-16 in either byte order, without a mark. Where wchar_t holds 32 bits,
// surrogate pairs become one character and back; unpaired halves are kept as
// they are, so any sequence of 16-bit units survives the round trip.
std::wstring Utf16ToWide(std::string_view bytes, bool bigEndian = false);
std::string WideToUtf16(std::wstring_view text, bool bigEndian = false);
void AppendUtf16(std::string& out, std::wstring_view text, bool bigEndian = false);

// Unicode simple case mapping of one character.
wchar_t CharToLower(wchar_t c);
wchar_t CharToUpper(wchar_t c);
// Lower-cases only the letters A to Z.
inline wchar_t AsciiCharToLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

// Characters below code 33 (blank, tab, control characters) count as blanks.
inline bool IsBlankChar(wchar_t c) { return static_cast<uint32_t>(c) < 33; }
// `text` without the blanks at either end.
std::wstring_view TrimBlanks(std::wstring_view text);

// The one comparison without letter case: <0, 0 or >0, each character mapped
// by `fold` first. The two mappings order "_" and other signs between "Z" and
// "a" differently: the registry sorts by upper case, file and INI names by
// lower case.
int CompareNoCase(std::wstring_view a, std::wstring_view b, wchar_t (*fold)(wchar_t) = CharToLower);
bool SameTextNoCase(std::wstring_view a, std::wstring_view b, wchar_t (*fold)(wchar_t) = CharToLower);

}  // namespace zv
