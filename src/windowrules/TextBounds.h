#pragma once
// Cuts that keep a text a window shows within what a reader can use, so the
// window system lays it out and draws it at once.

#include <cstddef>
#include <string>

namespace zv {

// How much of the text to keep for at most `limit` characters: a UTF-16
// pair is never split.
size_t CutLength(const std::wstring& text, size_t limit);

// The first CutLength characters followed by "..." when the text is longer.
std::wstring CutText(const std::wstring& text, size_t limit);

// At most `maxLines` lines (CR LF ends a line), each cut by CutText to
// `lineWidth`; when more lines follow, a last line "... and N more lines".
std::wstring CutLines(const std::wstring& text, size_t maxLines, size_t lineWidth);

}  // namespace zv
