/*
 * Shortens text by characters or by CR LF lines; CutLines runs its lines through CutText, which
 * takes its cutting point from CutLength.
 */
#include "windowrules/TextBounds.h"

namespace zv {
namespace {

constexpr wchar_t kLineBreak[] = L"\r\n";

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Lines after `from`, the last one counted only when something follows its
// line break.
size_t LinesFrom(const std::wstring& text, size_t from) {
  size_t count = 0;
  while (from < text.size()) {
    ++count;
    const size_t end = text.find(kLineBreak, from);
    if (end == std::wstring::npos) break;
    from = end + 2;
  }
  return count;
}

}  // namespace

size_t CutLength(const std::wstring& text, size_t limit) {
  if (text.size() <= limit) return text.size();
  // For "a", a surrogate pair and "b" with a limit of 2, the last kept unit would be half the
  // pair, so 1 is returned. The test for 0 keeps limit - 1 from wrapping.
  return limit > 0 && IsHighSurrogate(text[limit - 1]) ? limit - 1 : limit;
}

std::wstring CutText(const std::wstring& text, size_t limit) {
  if (text.size() <= limit) return text;
  return text.substr(0, CutLength(text, limit)) + L"...";
}

std::wstring CutLines(const std::wstring& text, size_t maxLines, size_t lineWidth) {
  std::wstring shown;
  size_t from = 0;
  for (size_t line = 0; line < maxLines && from < text.size(); ++line) {
    size_t end = text.find(kLineBreak, from);
    const bool broken = end != std::wstring::npos;
    if (!broken) end = text.size();
    shown += CutText(text.substr(from, end - from), lineWidth);
    if (broken) shown += kLineBreak;
    from = broken ? end + 2 : end;
  }
  // The note comes on top of maxLines: "a", "b" and "c" on three lines with a maximum of 2 give
  // both lines and "... and 1 more lines".
  const size_t rest = LinesFrom(text, from);
  if (rest > 0) shown += L"... and " + std::to_wstring(rest) + L" more lines" + kLineBreak;
  return shown;
}

}  // namespace zv
