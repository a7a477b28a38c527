#pragma once
// Unified diffs of two texts, line by line, as "diff -u" prints them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The lines of `text`, split at LF with a CR before it dropped; a last line
// without a line break is a line too.
std::vector<std::wstring_view> SplitTextLines(std::wstring_view text);
// The same for the bytes of a text in an 8-bit encoding.
std::vector<std::string_view> SplitTextLines(std::string_view bytes);

// The hunks ("@@ -a,b +c,d @@" followed by " ", "-" and "+" lines, each
// ending with '\n') that turn `before` into `after`, with `context` equal
// lines around each change. Empty when the lines are the same.
std::wstring UnifiedDiffHunks(const std::vector<std::wstring_view>& before,
                              const std::vector<std::wstring_view>& after, int context = 3);
// The same over lines of bytes, compared as bytes and each line shown
// through `decode`: for long texts whose decoding would be four times their
// size, when equal bytes mean equal text and the reverse.
std::wstring UnifiedDiffHunks(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                              const std::function<std::wstring(std::string_view)>& decode, int context = 3);

}  // namespace zv
