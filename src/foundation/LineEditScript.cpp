#include "foundation/LineEditScript.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace zv {
namespace {

// Lines compared as hashes first: the walk below compares each pair many
// times, and most pairs differ in the hash already.
template <class Line>
struct HashedLines {
  std::vector<size_t> hashes;
  const std::vector<Line>& lines;

  explicit HashedLines(const std::vector<Line>& text) : lines(text) {
    hashes.reserve(text.size());
    for (const auto line : text) hashes.push_back(std::hash<Line>()(line));
  }
};

template <class Line>
bool SameLine(const HashedLines<Line>& a, size_t i, const HashedLines<Line>& b, size_t j) {
  return a.hashes[i] == b.hashes[j] && a.lines[i] == b.lines[j];
}

// A stretch of both texts: a[aLo, aEnd) against b[bLo, bEnd).
struct Stretch {
  size_t aLo, aEnd, bLo, bEnd;
};

// Every line of the stretch removed, then every line of the other side
// added.
std::vector<LineEdit> Replaced(const Stretch& s) {
  std::vector<LineEdit> edits;
  for (size_t i = s.aLo; i < s.aEnd; ++i) edits.push_back({EditKind::kRemove, i, s.bLo});
  for (size_t j = s.bLo; j < s.bEnd; ++j) edits.push_back({EditKind::kAdd, s.aEnd, j});
  return edits;
}

// Past this many changes in one stretch the walk's saved frontiers (their
// square) would outgrow memory, so the stretch is shown as replaced.
constexpr int64_t kMostEdits = 1024;

// The shortest edit script of a stretch, by the greedy O((N+M)D) walk over
// diagonals; each step's frontier is kept to trace the path back, so the
// cost grows with the square of the changes within one stretch.
template <class Line>
std::vector<LineEdit> ShortestEdits(const HashedLines<Line>& a, const HashedLines<Line>& b, const Stretch& s) {
  const size_t aLo = s.aLo, bLo = s.bLo;
  const auto n = static_cast<int64_t>(s.aEnd - aLo), m = static_cast<int64_t>(s.bEnd - bLo);
  if (n == 0 || m == 0) return Replaced(s);
  const int64_t max = std::min(n + m, kMostEdits), offset = max + 1;
  std::vector<int64_t> v(static_cast<size_t>(2 * max + 3), 0);
  std::vector<std::vector<int64_t>> trace;
  int64_t d = 0;
  for (; d <= max; ++d) {
    trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
    bool done = false;
    for (int64_t k = -d; k <= d && !done; k += 2) {
      int64_t x =
          (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      int64_t y = x - k;
      while (x < n && y < m && SameLine(a, aLo + x, b, bLo + y)) ++x, ++y;
      v[offset + k] = x;
      done = x >= n && y >= m;
    }
    if (done) break;
  }
  if (d > max) return Replaced(s);
  // Walk back from the end through the saved frontiers.
  std::vector<LineEdit> edits;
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
      edits.push_back({EditKind::kSame, aLo + x, bLo + y});
    }
    if (down)
      edits.push_back({EditKind::kAdd, aLo + x, bLo + --y});
    else
      edits.push_back({EditKind::kRemove, aLo + --x, bLo + y});
    x = prevX, y = prevY;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    edits.push_back({EditKind::kSame, aLo + x, bLo + y});
  }
  std::reverse(edits.begin(), edits.end());
  return edits;
}

// How often a line occurs in each text (by its hash) and where `b` last had
// it: an open-addressing table, as the texts may have 100,000 lines.
class LineCounts {
 public:
  struct Entry {
    size_t hash = 0;
    uint32_t bLine = 0;
    uint8_t inA = 0, inB = 0;  // stops at 2: only once matters
    void CountA() { inA = static_cast<uint8_t>(std::min(inA + 1, 2)); }
    void CountB(size_t line) { inB = static_cast<uint8_t>(std::min(inB + 1, 2)), bLine = static_cast<uint32_t>(line); }
  };

  explicit LineCounts(size_t lines) {
    size_t size = 16;
    while (size < lines + lines / 4) size *= 2;
    entries_.resize(size);
  }
  Entry& At(size_t hash) {
    const size_t mask = entries_.size() - 1;
    size_t i = hash & mask;
    while ((entries_[i].inA || entries_[i].inB) && entries_[i].hash != hash) i = (i + 1) & mask;
    entries_[i].hash = hash;
    return entries_[i];
  }

 private:
  std::vector<Entry> entries_;
};

// Lines found exactly once in each text, as stretches of one line each, in
// the order of `a`.
template <class Line>
std::vector<Stretch> UniquePairs(const HashedLines<Line>& a, const HashedLines<Line>& b) {
  LineCounts counts(a.lines.size() + b.lines.size());
  for (size_t i = 0; i < a.lines.size(); ++i) counts.At(a.hashes[i]).CountA();
  for (size_t j = 0; j < b.lines.size(); ++j) counts.At(b.hashes[j]).CountB(j);
  std::vector<Stretch> pairs;
  pairs.reserve(std::min(a.lines.size(), b.lines.size()));
  for (size_t i = 0; i < a.lines.size(); ++i) {
    const LineCounts::Entry& e = counts.At(a.hashes[i]);
    // Equal hashes of different lines only make a pair that is not one.
    if (e.inA == 1 && e.inB == 1 && SameLine(a, i, b, e.bLine)) pairs.push_back({i, i + 1, e.bLine, e.bLine + 1});
  }
  return pairs;
}

// The longest run of `pairs` (in the order of `a`) that also rises in `b`,
// by patience sorting: the lines that anchor the script.
std::vector<Stretch> RisingChain(const std::vector<Stretch>& pairs) {
  std::vector<size_t> tops;  // per pile, the pair on top
  tops.reserve(pairs.size());
  std::vector<size_t> below(pairs.size());  // the top of the pile before, when placed
  for (size_t p = 0; p < pairs.size(); ++p) {
    // Most pairs come in order on both sides and start a new pile.
    const bool last = tops.empty() || pairs[tops.back()].bLo < pairs[p].bLo;
    const auto pile = last ? tops.end()
                           : std::lower_bound(tops.begin(), tops.end(), pairs[p].bLo,
                                              [&](size_t top, size_t line) { return pairs[top].bLo < line; });
    below[p] = pile == tops.begin() ? SIZE_MAX : *(pile - 1);
    if (pile == tops.end())
      tops.push_back(p);
    else
      *pile = p;
  }
  std::vector<Stretch> chain;
  chain.reserve(tops.size());
  for (size_t p = tops.empty() ? SIZE_MAX : tops.back(); p != SIZE_MAX; p = below[p]) chain.push_back(pairs[p]);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// The stretch's common head and tail are taken as they are, so the walk
// only sees what changed.
template <class Line>
void AppendStretch(std::vector<LineEdit>& edits, const HashedLines<Line>& a, const HashedLines<Line>& b, Stretch s) {
  while (s.aLo < s.aEnd && s.bLo < s.bEnd && SameLine(a, s.aLo, b, s.bLo))
    edits.push_back({EditKind::kSame, s.aLo++, s.bLo++});
  size_t tail = 0;
  while (s.aEnd > s.aLo && s.bEnd > s.bLo && SameLine(a, s.aEnd - 1, b, s.bEnd - 1)) --s.aEnd, --s.bEnd, ++tail;
  const std::vector<LineEdit> middle = ShortestEdits(a, b, s);
  edits.insert(edits.end(), middle.begin(), middle.end());
  for (size_t k = 0; k < tail; ++k) edits.push_back({EditKind::kSame, s.aEnd + k, s.bEnd + k});
}

}  // namespace

template <class Line>
std::vector<LineEdit> ShortestLineEdits(const std::vector<Line>& before, const std::vector<Line>& after) {
  const HashedLines<Line> a(before), b(after);
  return ShortestEdits(a, b, {0, before.size(), 0, after.size()});
}

template <class Line>
std::vector<LineEdit> AnchoredLineEdits(const std::vector<Line>& before, const std::vector<Line>& after) {
  const HashedLines<Line> a(before), b(after);
  std::vector<LineEdit> edits;
  edits.reserve(std::max(before.size(), after.size()));
  size_t i = 0, j = 0;
  for (const Stretch& anchor : RisingChain(UniquePairs(a, b))) {
    AppendStretch(edits, a, b, {i, anchor.aLo, j, anchor.bLo});
    edits.push_back({EditKind::kSame, anchor.aLo, anchor.bLo});
    i = anchor.aEnd, j = anchor.bEnd;
  }
  AppendStretch(edits, a, b, {i, before.size(), j, after.size()});
  return edits;
}

template std::vector<LineEdit> ShortestLineEdits(const std::vector<std::string_view>&,
                                                 const std::vector<std::string_view>&);
template std::vector<LineEdit> ShortestLineEdits(const std::vector<std::wstring_view>&,
                                                 const std::vector<std::wstring_view>&);
template std::vector<LineEdit> AnchoredLineEdits(const std::vector<std::string_view>&,
                                                 const std::vector<std::string_view>&);
template std::vector<LineEdit> AnchoredLineEdits(const std::vector<std::wstring_view>&,
                                                 const std::vector<std::wstring_view>&);

}  // namespace zv
