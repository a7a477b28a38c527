#include "foundation/LineDiff.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace zv {
namespace {

enum class EditKind : uint8_t { kSame, kRemove, kAdd };

struct Edit {
  EditKind kind;
  size_t beforeLine;  // index into before (kSame, kRemove)
  size_t afterLine;   // index into after (kSame, kAdd)
};

// Lines compared as hashes first: the walk below compares each pair many
// times, and most pairs differ in the hash already.
struct HashedLines {
  std::vector<size_t> hashes;
  const std::vector<std::wstring_view>& lines;

  explicit HashedLines(const std::vector<std::wstring_view>& text) : lines(text) {
    hashes.reserve(text.size());
    for (const auto line : text) hashes.push_back(std::hash<std::wstring_view>()(line));
  }
};

bool SameLine(const HashedLines& a, size_t i, const HashedLines& b, size_t j) {
  return a.hashes[i] == b.hashes[j] && a.lines[i] == b.lines[j];
}

// The shortest edit script between a[lo..] and b[lo..] up to the common
// tail, by the greedy O((N+M)D) walk over diagonals; each step's frontier is
// kept to trace the path back. Texts with few changes cost little even when
// they are long.
std::vector<Edit> ShortestEdits(const HashedLines& a, const HashedLines& b, size_t lo, size_t aEnd, size_t bEnd) {
  const auto n = static_cast<int64_t>(aEnd - lo), m = static_cast<int64_t>(bEnd - lo);
  const int64_t max = n + m, offset = max + 1;
  std::vector<int64_t> v(static_cast<size_t>(2 * max + 3), 0);
  std::vector<std::vector<int64_t>> trace;
  int64_t d = 0;
  for (; d <= max; ++d) {
    trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    bool done = false;
    for (int64_t k = -d; k <= d && !done; k += 2) {
      int64_t x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
      int64_t y = x - k;
      while (x < n && y < m && SameLine(a, lo + x, b, lo + y)) ++x, ++y;
      v[offset + k] = x;
      done = x >= n && y >= m;
    }
    if (done) break;
  }
  // Walk back from the end through the saved frontiers.
  std::vector<Edit> edits;
  int64_t x = n, y = m;
  for (; d > 0; --d) {
    const std::vector<int64_t>& prev = trace[static_cast<size_t>(d)];  // frontier before step d
    auto at = [&](int64_t k) { return prev[static_cast<size_t>(k + d + 1)]; };
    const int64_t k = x - y;
    const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
    const int64_t prevK = down ? k + 1 : k - 1;
    const int64_t prevX = at(prevK), prevY = prevX - prevK;
    while (x > prevX + (down ? 0 : 1) && y > prevY + (down ? 1 : 0)) {
      --x, --y;
      edits.push_back({EditKind::kSame, lo + x, lo + y});
    }
    if (down) edits.push_back({EditKind::kAdd, lo + x, lo + --y});
    else edits.push_back({EditKind::kRemove, lo + --x, lo + y});
    x = prevX, y = prevY;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    edits.push_back({EditKind::kSame, lo + x, lo + y});
  }
  std::reverse(edits.begin(), edits.end());
  return edits;
}

// The whole edit script: the common head and tail are taken as they are, so
// the walk only sees the stretch that changed.
std::vector<Edit> EditScript(const std::vector<std::wstring_view>& before, const std::vector<std::wstring_view>& after) {
  const HashedLines a(before), b(after);
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t aEnd = before.size(), bEnd = after.size();
  while (aEnd > head && bEnd > head && before[aEnd - 1] == after[bEnd - 1]) --aEnd, --bEnd;
  std::vector<Edit> edits;
  for (size_t i = 0; i < head; ++i) edits.push_back({EditKind::kSame, i, i});
  const std::vector<Edit> middle = ShortestEdits(a, b, head, aEnd, bEnd);
  // ShortestEdits counts from `head` on both sides; its indices already
  // include it. Its after-indices of the tail follow from the lengths.
  edits.insert(edits.end(), middle.begin(), middle.end());
  for (size_t i = aEnd, j = bEnd; i < before.size(); ++i, ++j) edits.push_back({EditKind::kSame, i, j});
  return edits;
}

std::wstring HunkRange(size_t start, size_t count) {
  // diff -u numbers an empty range by the line before it.
  return std::to_wstring(count == 0 ? start : start + 1) + L"," + std::to_wstring(count);
}

void AppendHunk(std::wstring& out, const std::vector<Edit>& edits, size_t first, size_t last,
                const std::vector<std::wstring_view>& before, const std::vector<std::wstring_view>& after) {
  size_t removed = 0, added = 0, same = 0;
  for (size_t e = first; e < last; ++e) {
    if (edits[e].kind == EditKind::kRemove) ++removed;
    else if (edits[e].kind == EditKind::kAdd) ++added;
    else ++same;
  }
  out += L"@@ -" + HunkRange(edits[first].beforeLine, removed + same) + L" +" +
         HunkRange(edits[first].afterLine, added + same) + L" @@\n";
  for (size_t e = first; e < last; ++e) {
    const Edit& edit = edits[e];
    if (edit.kind == EditKind::kSame) out += L" " + std::wstring(before[edit.beforeLine]);
    else if (edit.kind == EditKind::kRemove) out += L"-" + std::wstring(before[edit.beforeLine]);
    else out += L"+" + std::wstring(after[edit.afterLine]);
    out += L'\n';
  }
}

}  // namespace

std::vector<std::wstring_view> SplitTextLines(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    const size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start && text[end - 1] == L'\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

std::wstring UnifiedDiffHunks(const std::vector<std::wstring_view>& before,
                              const std::vector<std::wstring_view>& after, int context) {
  const std::vector<Edit> edits = EditScript(before, after);
  const auto width = static_cast<size_t>(context);
  std::wstring out;
  size_t e = 0;
  while (e < edits.size()) {
    while (e < edits.size() && edits[e].kind == EditKind::kSame) ++e;
    if (e == edits.size()) break;
    size_t first = e >= width ? e - width : 0;
    // A hunk goes on while the next change is within two contexts.
    size_t last = e;
    for (;;) {
      while (last < edits.size() && edits[last].kind != EditKind::kSame) ++last;
      size_t gap = last;
      while (gap < edits.size() && edits[gap].kind == EditKind::kSame) ++gap;
      if (gap < edits.size() && gap - last <= 2 * width) {
        last = gap;
        continue;
      }
      last = std::min(last + width, edits.size());
      break;
    }
    AppendHunk(out, edits, first, last, before, after);
    e = last;
  }
  return out;
}

}  // namespace zv
