#pragma once
// Unified diffs of two texts, line by line, as "diff -u" prints them.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The lines of `text`, split at LF with a CR before it dropped; a last line
// without a line break is a line too.
std::vector<std::wstring_view> SplitTextLines(std::wstring_view text);

// The hunks ("@@ -a,b +c,d @@" followed by " ", "-" and "+" lines, each
// ending with '\n') that turn `before` into `after`, with `context` equal
// lines around each change. Empty when the lines are the same.
std::wstring UnifiedDiffHunks(const std::vector<std::wstring_view>& before,
                              const std::vector<std::wstring_view>& after, int context = 3);

}  // namespace zv
