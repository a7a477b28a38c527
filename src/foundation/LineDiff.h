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

// The hunks ("@@ -a,b +c,d @@" followed by " ", "-" and "+" lines, each
// ending with '\n') that turn the lines of `before` into those of `after`,
// with `context` equal lines around each change. Empty when the lines are
// the same; line breaks are not compared.
std::wstring UnifiedDiffHunks(std::wstring_view before, std::wstring_view after, int context = 3);
// The same over the bytes of texts in an 8-bit encoding, compared as bytes
// and each shown line decoded through `decode`: for long texts whose
// decoding would be four times their size, when equal bytes mean equal
// text and the reverse.
std::wstring UnifiedDiffHunks(std::string_view before, std::string_view after,
                              const std::function<std::wstring(std::string_view)> &decode, int context = 3);

}  // namespace zv
