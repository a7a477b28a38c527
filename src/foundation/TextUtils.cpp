/*
 * Provides trimming, token cutting, number parsing, unescaping, case mapping and mask matching on
 * wide strings. The functions keep no state between calls; CutToken alone changes its argument, so
 * calling it repeatedly walks through a separated list.
 */
#include "foundation/TextUtils.h"

#include <algorithm>

#include "platform/Text.h"

namespace zv {

std::wstring TrimLeft(std::wstring_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlankChar(text[start])) ++start;
  return std::wstring(text.substr(start));
}

std::wstring TrimRight(std::wstring_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlankChar(text[end - 1])) --end;
  return std::wstring(text.substr(0, end));
}

std::wstring Trim(std::wstring_view text) { return std::wstring(TrimBlanks(text)); }

std::wstring CutToken(std::wstring& text, std::wstring_view separators) {
  const size_t pos = text.find_first_of(separators);
  if (pos == std::wstring::npos) {
    // A moved-from string has an unspecified content, hence the explicit clear.
    std::wstring token = std::move(text);
    text.clear();
    return token;
  }
  std::wstring token = text.substr(0, pos);
  // Exactly one separator goes, so "a,,b" yields "a", then an empty token, then "b".
  text.erase(0, pos + 1);
  return token;
}

int32_t ParseLeadingInteger(std::wstring_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  // Unsigned arithmetic makes overflow wrap in a defined way: "4294967295" gives -1. The sign is
  // applied at the end, also unsigned.
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    value = value * 10u + static_cast<uint32_t>(text[i] - L'0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::wstring IntToStr(int64_t value) { return std::to_wstring(value); }

std::wstring UnescapeText(std::wstring_view text) {
  std::wstring out;
  // Enough for any input, since no escape grows: the two characters of "\n" become CR and LF.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c != L'\\' || i + 1 == text.size()) {
      out.push_back(c);
      continue;
    }
    const wchar_t next = text[i + 1];
    if (next == L'\\') {
      out.push_back(L'\\');
      ++i;
    } else if (next == L'n') {
      out += L"\r\n";
      ++i;
    } else if (next == L't') {
      out.push_back(L'\t');
      ++i;
    } else {
      // Only the backslash is written here; the character after it takes its own turn in the loop.
      out.push_back(c);
    }
  }
  return out;
}

size_t CountChar(std::wstring_view text, wchar_t c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

bool ContainsAnyChar(std::wstring_view text, std::wstring_view set) {
  return text.find_first_of(set) != std::wstring_view::npos;
}

std::wstring LowerCase(std::wstring_view text) {
  std::wstring out(text);
  // Mapped one character at a time, so the length stays the same.
  for (auto& c : out) c = CharToLower(c);
  return out;
}

std::wstring UpperCase(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = CharToUpper(c);
  return out;
}

std::wstring AsciiLowerCase(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = AsciiCharToLower(c);
  return out;
}

bool WildcardMatch(std::wstring_view text, std::wstring_view mask) {
  const std::wstring t = LowerCase(text);
  const std::wstring m = LowerCase(mask);
  // Greedy matching with one backtrack point: linear in practice, and never
  // exponential on masks with many stars.
  size_t ti = 0, mi = 0, starMask = std::wstring::npos, starText = 0;
  while (ti < t.size()) {
    if (mi < m.size() && (m[mi] == L'?' || m[mi] == t[ti])) {
      ++ti, ++mi;
    } else if (mi < m.size() && m[mi] == L'*') {
      starMask = mi++;
      starText = ti;
    } else if (starMask != std::wstring::npos) {
      // Lets the latest star take one more character and retries the mask behind it. For "abcbd"
      // against "a*bd" the star first takes nothing, "b" matches but "c" is not "d"; it then grows
      // to "bc", after which "bd" matches.
      mi = starMask + 1;
      ti = ++starText;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == L'*') ++mi;
  // With the text used up, only stars may remain in the mask; an empty mask therefore matches only
  // an empty text.
  return mi == m.size();
}

}  // namespace zv
