#pragma once
// Small text primitives shared by the loaders and the section processor.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace zv {

// IsBlankChar and TrimBlanks come from platform/Text.h.
std::wstring TrimLeft(std::wstring_view text);
std::wstring TrimRight(std::wstring_view text);
std::wstring Trim(std::wstring_view text);

// Returns the text before the first character of `separators` and leaves in
// `text` only what follows that character. Without a separator the whole text
// is returned and `text` becomes empty.
std::wstring CutToken(std::wstring& text, std::wstring_view separators);

// An optional '-' or '+', then decimal digits up to the first non-digit;
// blanks are not skipped; no digits gives 0. Wraps around like a 32-bit
// integer on overflow.
int32_t ParseLeadingInteger(std::wstring_view text);
std::wstring IntToStr(int64_t value);

// "\\" -> '\', "\n" -> CR LF, "\t" -> TAB; an escaped backslash never starts
// an escape, and a backslash before anything else stays.
std::wstring UnescapeText(std::wstring_view text);

size_t CountChar(std::wstring_view text, wchar_t c);
bool ContainsAnyChar(std::wstring_view text, std::wstring_view set);

// Case mapping and case-insensitive comparison: the one place that decides
// what "without letter case" means.
std::wstring LowerCase(std::wstring_view text);
std::wstring UpperCase(std::wstring_view text);
// SameTextNoCase and CompareNoCase come from platform/Text.h.
// Lower-cases only the letters A to Z.
std::wstring AsciiLowerCase(std::wstring_view text);

// "*" matches any run of characters, "?" exactly one; both texts are
// lower-cased first.
bool WildcardMatch(std::wstring_view text, std::wstring_view mask);

}  // namespace zv
