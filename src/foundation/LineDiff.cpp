#include "foundation/LineDiff.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/LineEditScript.h"

namespace zv {
namespace {

// An edit with the line it shows.
template <class View>
struct ShownEdit {
  EditKind kind;
  size_t beforeLine, afterLine;
  View text;
};

// Jumps from break to break: std::count would look at each character.
template <class View>
size_t CountLineBreaks(View text) {
  using Char = typename View::value_type;
  size_t count = 0;
  for (size_t at = text.find(Char('\n')); at != View::npos; at = text.find(Char('\n'), at + 1)) ++count;
  return count;
}

template <class View>
View WithoutCr(View line) {
  using Char = typename View::value_type;
  if (!line.empty() && line.back() == Char('\r')) line.remove_suffix(1);
  return line;
}

// The lines of a text, read forward from a place in it.
template <class View>
struct LineReader {
  View text;
  size_t pos;

  bool AtEnd() const { return pos >= text.size(); }
  View Next() {
    using Char = typename View::value_type;
    const size_t end = std::min(text.find(Char('\n'), pos), text.size());
    const View line = text.substr(pos, end - pos);
    pos = std::min(end + 1, text.size());
    return WithoutCr(line);
  }
};

// A place in both texts: the byte (or character) where a line starts and
// that line's index, in each.
struct Place {
  size_t a = 0, b = 0, aLine = 0, bLine = 0;
};

// Past this many lines on both sides together, a changed stretch is left to
// the whole-text script.
constexpr size_t kMostResyncLines = 400;
// Lines that must agree after a changed stretch, so that a blank line or
// a repeated key does not end it too early.
constexpr size_t kResyncLines = 3;

// The edit script of two texts read side by side: equal stretches are
// skipped by comparing their bytes, and only a changed stretch is split
// into lines and given its shortest script. Equal lines are kept only
// where hunks show them: `context` after a change and `context` + 1 before
// the next (one more than is shown, so that two changes further apart than
// two contexts count as that far apart). Nothing when a changed stretch runs
// past kMostResyncLines.
template <class View>
class Lockstep {
 public:
  Lockstep(View a, View b, size_t context) : a_(a), b_(b), context_(context) {}

  std::optional<std::vector<ShownEdit<View>>> Edits() {
    Place at, run;  // run: where the equal stretch before `at` starts
    for (;;) {
      if (SkipEqualBytes(at)) {
        KeepEqualRun(run, std::nullopt);
        return std::move(edits_);
      }
      if (SkipEqualLine(at)) continue;
      KeepEqualRun(run, at);
      if (!KeepChangedStretch(at)) return std::nullopt;
      changed_ = true;
      run = at;
    }
  }

 private:
  using Char = typename View::value_type;

  // Moves `at` to the start of the first line whose bytes differ; true
  // when both texts end equal from `at`.
  bool SkipEqualBytes(Place& at) const {
    const size_t most = std::min(a_.size() - at.a, b_.size() - at.b);
    size_t n = 0;
    constexpr size_t kBlock = 1024;
    while (n + kBlock <= most && std::memcmp(a_.data() + at.a + n, b_.data() + at.b + n, kBlock * sizeof(Char)) == 0)
      n += kBlock;
    while (n < most && a_[at.a + n] == b_[at.b + n]) ++n;
    if (at.a + n == a_.size() && at.b + n == b_.size()) return true;
    const size_t lastBreak = n == 0 ? View::npos : a_.rfind(Char('\n'), at.a + n - 1);
    const size_t start = lastBreak == View::npos || lastBreak < at.a ? 0 : lastBreak + 1 - at.a;
    const size_t lines = CountLineBreaks(a_.substr(at.a, start));
    at = {at.a + start, at.b + start, at.aLine + lines, at.bLine + lines};
    return false;
  }

  // Lines whose bytes differ only in their line break are equal lines.
  bool SkipEqualLine(Place& at) const {
    LineReader<View> ra{a_, at.a}, rb{b_, at.b};
    if (ra.AtEnd() || rb.AtEnd() || ra.Next() != rb.Next()) return false;
    at = {ra.pos, rb.pos, at.aLine + 1, at.bLine + 1};
    return true;
  }

  void KeepSame(size_t aLine, size_t bLine, View text) { edits_.push_back({EditKind::kSame, aLine, bLine, text}); }

  // The first `count` lines from `from`.
  void KeepFirst(const Place& from, size_t count) {
    LineReader<View> reader{a_, from.a};
    for (size_t k = 0; k < count && !reader.AtEnd(); ++k) KeepSame(from.aLine + k, from.bLine + k, reader.Next());
  }

  // The last `count` lines before `to`, a line start or the end of `a`.
  void KeepLast(const Place& to, size_t count) {
    std::vector<View> lines;
    for (size_t end = to.a; lines.size() < count && end > 0;) {
      const size_t contentEnd = a_[end - 1] == Char('\n') ? end - 1 : end;
      const size_t lastBreak = contentEnd == 0 ? View::npos : a_.rfind(Char('\n'), contentEnd - 1);
      const size_t start = lastBreak == View::npos ? 0 : lastBreak + 1;
      lines.push_back(WithoutCr(a_.substr(start, contentEnd - start)));
      end = start;
    }
    std::reverse(lines.begin(), lines.end());
    for (size_t k = 0; k < lines.size(); ++k)
      KeepSame(to.aLine - lines.size() + k, to.bLine - lines.size() + k, lines[k]);
  }

  // The equal lines from `from` to `to` (to the end of the texts when
  // there is no `to`) that hunks may show.
  void KeepEqualRun(const Place& from, const std::optional<Place>& to) {
    if (!to) {
      if (changed_) KeepFirst(from, context_);
      return;
    }
    const size_t count = to->aLine - from.aLine;
    if (!changed_) {
      KeepLast(*to, std::min(count, context_));
    } else if (count <= 2 * context_) {
      KeepFirst(from, count);
    } else {
      KeepFirst(from, context_);
      KeepLast(*to, context_ + 1);
    }
  }

  // The lines of one side, read as far as the search needs them.
  struct Side {
    LineReader<View> reader;
    std::vector<View> lines;
    std::vector<size_t> ends;  // where the line after each starts

    bool Has(size_t line) {
      while (lines.size() <= line && !reader.AtEnd()) {
        lines.push_back(reader.Next());
        ends.push_back(reader.pos);
      }
      return lines.size() > line;
    }
  };

  // Whether both sides agree from lines i and j on: for kResyncLines
  // lines, or up to where both end.
  static bool InStep(Side& a, size_t i, Side& b, size_t j) {
    for (size_t k = 0; k < kResyncLines; ++k) {
      const bool hasA = a.Has(i + k), hasB = b.Has(j + k);
      if (!hasA || !hasB) return !hasA && !hasB;
      if (a.lines[i + k] != b.lines[j + k]) return false;
    }
    return true;
  }

  // The changed stretch from `at` on, up to the nearest place where the
  // texts are in step again, given its shortest script; `at` moves past it.
  bool KeepChangedStretch(Place& at) {
    Side a{{a_, at.a}, {}, {}}, b{{b_, at.b}, {}, {}};
    for (size_t total = 1; total <= kMostResyncLines; ++total) {
      for (size_t i = 0; i <= total; ++i) {
        const size_t j = total - i;
        if ((i > 0 && !a.Has(i - 1)) || (j > 0 && !b.Has(j - 1)) || !InStep(a, i, b, j)) continue;
        KeepShortestScript(at, a, i, b, j);
        at = {i ? a.ends[i - 1] : at.a, j ? b.ends[j - 1] : at.b, at.aLine + i, at.bLine + j};
        return true;
      }
    }
    return false;
  }

  void KeepShortestScript(const Place& at, const Side& a, size_t i, const Side& b, size_t j) {
    const std::vector<View> before(a.lines.begin(), a.lines.begin() + static_cast<ptrdiff_t>(i));
    const std::vector<View> after(b.lines.begin(), b.lines.begin() + static_cast<ptrdiff_t>(j));
    for (const LineEdit& edit : ShortestLineEdits(before, after)) {
      const View text = edit.kind == EditKind::kAdd ? after[edit.afterLine] : before[edit.beforeLine];
      edits_.push_back({edit.kind, at.aLine + edit.beforeLine, at.bLine + edit.afterLine, text});
    }
  }

  View a_, b_;
  size_t context_;
  bool changed_ = false;
  std::vector<ShownEdit<View>> edits_;
};

template <class View>
std::vector<View> SplitLines(View text) {
  std::vector<View> lines;
  lines.reserve(CountLineBreaks(text) + 1);
  for (LineReader<View> reader{text, 0}; !reader.AtEnd();) lines.push_back(reader.Next());
  return lines;
}

// The script of the whole texts, for changes too far apart to read side
// by side.
template <class View>
std::vector<ShownEdit<View>> WholeTextEdits(View a, View b) {
  const std::vector<View> before = SplitLines(a), after = SplitLines(b);
  std::vector<ShownEdit<View>> shown;
  const std::vector<LineEdit> edits = AnchoredLineEdits(before, after);
  shown.reserve(edits.size());
  for (const LineEdit& edit : edits)
    shown.push_back({edit.kind, edit.beforeLine, edit.afterLine,
                     edit.kind == EditKind::kAdd ? after[edit.afterLine] : before[edit.beforeLine]});
  return shown;
}

std::wstring HunkRange(size_t start, size_t count) {
  // diff -u numbers an empty range by the line before it.
  return std::to_wstring(count == 0 ? start : start + 1) + L"," + std::to_wstring(count);
}

template <class View, class Show>
void AppendHunk(std::wstring& out, const std::vector<ShownEdit<View>>& edits, size_t first, size_t last,
                const Show& show) {
  size_t removed = 0, added = 0, same = 0;
  for (size_t e = first; e < last; ++e) {
    if (edits[e].kind == EditKind::kRemove)
      ++removed;
    else if (edits[e].kind == EditKind::kAdd)
      ++added;
    else
      ++same;
  }
  out += L"@@ -" + HunkRange(edits[first].beforeLine, removed + same) + L" +" +
         HunkRange(edits[first].afterLine, added + same) + L" @@\n";
  for (size_t e = first; e < last; ++e) {
    const ShownEdit<View>& edit = edits[e];
    out += edit.kind == EditKind::kSame ? L' ' : edit.kind == EditKind::kRemove ? L'-' : L'+';
    show(out, edit.text);
    out += L'\n';
  }
}

template <class View, class Show>
std::wstring Hunks(View before, View after, int context, const Show& show) {
  const auto width = static_cast<size_t>(context);
  std::optional<std::vector<ShownEdit<View>>> read = Lockstep<View>(before, after, width).Edits();
  const std::vector<ShownEdit<View>> edits = read ? std::move(*read) : WholeTextEdits(before, after);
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
    AppendHunk(out, edits, first, last, show);
    e = last;
  }
  return out;
}

}  // namespace

std::vector<std::wstring_view> SplitTextLines(std::wstring_view text) { return SplitLines(text); }

std::wstring UnifiedDiffHunks(std::wstring_view before, std::wstring_view after, int context) {
  return Hunks(before, after, context, [](std::wstring& out, std::wstring_view line) { out += line; });
}

std::wstring UnifiedDiffHunks(std::string_view before, std::string_view after,
                              const std::function<std::wstring(std::string_view)>& decode, int context) {
  return Hunks(before, after, context, [&](std::wstring& out, std::string_view line) { out += decode(line); });
}

}  // namespace zv
