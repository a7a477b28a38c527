#include "foundation/XIniLayout.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <span>

#include "foundation/LineEditScript.h"

namespace zv {
namespace {

template <class Char>
using View = std::basic_string_view<Char>;

template <class Char>
bool IsBlank(Char c) {
  return static_cast<uint32_t>(c) < 33;
}

template <class Char>
bool IsHeader(View<Char> line) {
  return !line.empty() && (line[0] == Char('[') || (line.size() > 1 && line[0] == Char(';') && line[1] == Char('[')));
}

template <class Char>
bool IsComment(View<Char> line) {
  return !line.empty() && (line[0] == Char(';') || line[0] == Char('#'));
}

// A key line: neither a header nor a comment.
template <class Char>
bool IsKeyLine(View<Char> line) {
  return !IsHeader(line) && !IsComment(line);
}

// One line of the base text: [start, eol) its text, [eol, next) its line
// break (none at the end of a text without a final one), [content, contentEnd)
// the text without the blanks around it.
struct RawLine {
  size_t start, content, contentEnd, eol, next;
  bool Blank() const { return content == contentEnd; }
};

// The raw line whose text starts at `start` and ends at `eol`.
template <class Char>
RawLine RawLineAt(View<Char> text, size_t start, size_t eol) {
  RawLine line{start, start, eol, eol, eol};
  if (line.next < text.size() && text[line.next++] == Char('\r') && line.next < text.size() &&
      text[line.next] == Char('\n'))
    ++line.next;
  while (line.content < line.eol && IsBlank(text[line.content])) ++line.content;
  while (line.contentEnd > line.content && IsBlank(text[line.contentEnd - 1])) --line.contentEnd;
  return line;
}

template <class Char>
bool IsBreak(Char c) {
  return c == Char('\r') || c == Char('\n');
}

// The raw line that starts at `start` (< text.size()).
template <class Char>
RawLine NextRawLine(View<Char> text, size_t start) {
  size_t eol = start;
  while (eol < text.size() && !IsBreak(text[eol])) ++eol;
  return RawLineAt(text, start, eol);
}

// The raw line that ends at `end` (> 0), its line break included: the same
// lines NextRawLine finds, read from the back.
template <class Char>
RawLine PreviousRawLine(View<Char> text, size_t end) {
  size_t eol = end;
  if (text[end - 1] == Char('\n')) {
    eol = end - 1;
    if (eol > 0 && text[eol - 1] == Char('\r')) --eol;
  } else if (text[end - 1] == Char('\r')) {
    eol = end - 1;
  }
  size_t start = eol;
  while (start > 0 && !IsBreak(text[start - 1])) --start;
  return RawLineAt(text, start, eol);
}

template <class Char>
std::vector<RawLine> SplitRawLines(View<Char> text) {
  std::vector<RawLine> lines;
  for (size_t p = 0; p < text.size(); p = lines.back().next) lines.push_back(NextRawLine(text, p));
  return lines;
}

// The line break most lines end with: CR LF, LF or CR; `fallback` when no
// line ends with one.
template <class Char>
View<Char> CommonEol(View<Char> text, View<Char> fallback) {
  std::array<size_t, 3> counts{};  // CR LF, LF, CR
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == Char('\n')) {
      ++counts[1];
    } else if (text[i] == Char('\r')) {
      const bool pair = i + 1 < text.size() && text[i + 1] == Char('\n');
      ++counts[pair ? 0 : 2];
      i += pair ? 1 : 0;
    }
  }
  static constexpr Char kCrLf[] = {Char('\r'), Char('\n'), Char(0)};
  const size_t best = static_cast<size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  if (counts[best] == 0) return fallback;
  return View<Char>(kCrLf + (best == 1 ? 1 : 0), best == 0 ? 2 : 1);
}

// Whether the non-blank raw line `line` of `text` stands for `wanted`: a
// header as the save writes it, any other line without the blanks around it.
template <class Char>
bool StandsFor(View<Char> text, const RawLine& line, View<Char> wanted) {
  const View<Char> content = text.substr(line.content, line.contentEnd - line.content);
  if (!IsHeader(content)) return content == wanted;
  return NormalHeader(text.substr(line.content, line.eol - line.content)) == wanted;
}

// The part of the text a save rewrites, [start, end), and the lines of
// `now` that stand for it, [nowBegin, nowEnd). Lines alike at the start and
// at the end stay as they are, so a save that changed a few lines of a
// large file splits and compares only those. The part begins at the header
// of the section before the first line that differs (a key added at the
// end of a section looks back to its header) and keeps one line alike after
// the last that differs (what comes after a change decides where it goes).
struct LayoutWindow {
  size_t start, end, nowBegin, nowEnd;
};

template <class Char>
LayoutWindow ChangedWindow(View<Char> text, std::span<const View<Char>> now) {
  LayoutWindow window{0, text.size(), 0, now.size()};
  size_t k = 0, pos = 0, gapStart = 0;
  while (pos < text.size()) {
    const RawLine line = NextRawLine(text, pos);
    if (!line.Blank()) {
      if (k == now.size() || !StandsFor(text, line, now[k])) break;
      if (IsHeader(now[k])) window = {gapStart, text.size(), k, now.size()};
      ++k;
      gapStart = line.next;
    }
    pos = line.next;
  }
  if (pos == text.size() && k == now.size()) return {text.size(), text.size(), now.size(), now.size()};
  size_t alike = 0, end = text.size(), first = text.size(), second = text.size();
  while (end > pos) {
    const RawLine line = PreviousRawLine(text, end);
    end = line.start;
    if (line.Blank()) continue;
    if (alike == now.size() - k || !StandsFor(text, line, now[now.size() - 1 - alike])) break;
    ++alike;
    second = first;
    first = line.start;
  }
  if (alike >= 2) {
    window.end = second;
    window.nowEnd = now.size() - (alike - 1);
  }
  return window;
}

// A run of the edit script: base lines [from, to) replaced by now lines
// [added, addedEnd).
struct Hunk {
  size_t from, to, added, addedEnd;
  bool PureAdd() const { return from == to; }
};

std::vector<Hunk> HunksOf(const std::vector<LineEdit>& edits) {
  std::vector<Hunk> hunks;
  for (const LineEdit& edit : edits) {
    if (edit.kind == EditKind::kSame) continue;
    const bool removes = edit.kind == EditKind::kRemove;
    Hunk* last = hunks.empty() ? nullptr : &hunks.back();
    const size_t at = edit.beforeLine;
    if (!last || (removes ? last->to != at : last->to != at)) {
      hunks.push_back({at, at, edit.afterLine, edit.afterLine});
      last = &hunks.back();
    }
    if (removes)
      last->to = at + 1;
    else
      last->addedEnd = std::max(last->addedEnd, edit.afterLine + 1);
  }
  return hunks;
}

// Writes the part of a text a save rewrites after what `out` holds.
template <class Char>
class LayoutWriter {
 public:
  LayoutWriter(View<Char> text, const LayoutWindow& window, std::span<const View<Char>> now, View<Char> newEol,
               std::basic_string<Char>& out, size_t textBegin)
      : whole_(text),
        base_(text.substr(window.start, window.end - window.start)),
        now_(now.subspan(window.nowBegin, window.nowEnd - window.nowBegin)),
        raw_(SplitRawLines(base_)),
        newEol_(newEol),
        out_(out),
        textBegin_(textBegin) {
    for (size_t r = 0; r < raw_.size(); ++r)
      if (!raw_[r].Blank()) {
        elementRaw_.push_back(r);
        elements_.push_back(ElementText(r));
      }
  }

  void Write() {
    std::vector<Hunk> hunks = HunksOf(Edits());
    PlaceNewKeys(hunks);
    size_t k = 0;
    bool dropGap = false;
    for (const Hunk& hunk : hunks) {
      for (; k < hunk.from; ++k) {
        WriteGap(k, dropGap);
        dropGap = false;
        WriteRaw(elementRaw_[k]);
      }
      dropGap = WriteHunk(hunk, dropGap);
      k = hunk.to;
    }
    for (; k < elements_.size(); ++k) {
      WriteGap(k, dropGap);
      dropGap = false;
      WriteRaw(elementRaw_[k]);
    }
    WriteGap(elements_.size(), dropGap);
  }

 private:
  // The lines alike at the start and at the end are left out of the search
  // for the shortest edits.
  std::vector<LineEdit> Edits() const {
    const size_t most = std::min(elements_.size(), now_.size());
    size_t head = 0;
    while (head < most && elements_[head] == now_[head]) ++head;
    size_t tail = 0;
    while (tail < most - head && elements_[elements_.size() - 1 - tail] == now_[now_.size() - 1 - tail]) ++tail;
    const std::vector<View<Char>> before(elements_.begin() + head, elements_.end() - tail);
    const std::vector<View<Char>> after(now_.begin() + head, now_.end() - tail);
    std::vector<LineEdit> edits = AnchoredLineEdits(before, after);
    for (LineEdit& edit : edits) {
      edit.beforeLine += head;
      edit.afterLine += head;
    }
    return edits;
  }

  // What the document holds for element r: a header as the save writes it,
  // any other line without the blanks around it.
  View<Char> ElementText(size_t r) {
    const RawLine& line = raw_[r];
    const View<Char> content = base_.substr(line.content, line.contentEnd - line.content);
    if (!IsHeader(content)) return content;
    headers_.push_back(NormalHeader(base_.substr(line.content, line.eol - line.content)));
    return headers_.back();
  }

  // Raw lines before element k (k == count: after the last one): the blank
  // lines between it and the element before.
  std::pair<size_t, size_t> GapBefore(size_t k) const {
    const size_t first = k == 0 ? 0 : elementRaw_[k - 1] + 1;
    const size_t last = k < elementRaw_.size() ? elementRaw_[k] : raw_.size();
    return {first, last};
  }

  void WriteGap(size_t k, bool drop) {
    if (drop) return;
    const auto [first, last] = GapBefore(k);
    for (size_t r = first; r < last; ++r) WriteRaw(r);
  }

  // A line after one that had no line break gets one first.
  void BeginLine() {
    if (openLine_) out_.append(Eol());
    openLine_ = false;
  }

  void WriteRaw(size_t r) {
    BeginLine();
    const RawLine& line = raw_[r];
    out_.append(base_.substr(line.start, line.next - line.start));
    openLine_ = line.next == line.eol;
    lastBlank_ = line.Blank();
  }

  void WriteNew(View<Char> indent, View<Char> text, View<Char> eol) {
    BeginLine();
    out_.append(indent).append(text).append(eol);
    openLine_ = eol.empty();
    lastBlank_ = false;
  }

  // A changed line keeps the indentation and the line break of the line it
  // replaces (a header only a header's); the lines beyond those replaced are
  // written as new. Returns whether the gap after the hunk goes with it: a
  // removed section takes the blank lines that end it.
  bool WriteHunk(const Hunk& hunk, bool dropGap) {
    if (hunk.PureAdd()) return WriteAdded(hunk, dropGap);
    const size_t paired = std::min(hunk.to - hunk.from, hunk.addedEnd - hunk.added);
    bool inRemovedSection = false;
    for (size_t k = hunk.from; k < hunk.to; ++k) {
      const size_t i = k - hunk.from;
      WriteGap(k, i == 0 ? dropGap : inRemovedSection);
      if (i >= paired) {
        inRemovedSection = inRemovedSection || IsHeader(elements_[k]);
        continue;
      }
      const RawLine& line = raw_[elementRaw_[k]];
      const View<Char> added = now_[hunk.added + i];
      const bool sameKind = IsHeader(added) == IsHeader(elements_[k]);
      WriteNew(sameKind ? base_.substr(line.start, line.content - line.start) : View<Char>(), added,
               base_.substr(line.eol, line.next - line.eol));
    }
    for (size_t j = hunk.added + paired; j < hunk.addedEnd; ++j) WriteNew({}, now_[j], Eol());
    return inRemovedSection;
  }

  // New lines go before the blank lines in front of the next element; a new
  // section after them, one blank line away from what is above it.
  bool WriteAdded(const Hunk& hunk, bool dropGap) {
    const bool section = IsHeader(now_[hunk.added]);
    if (section) {
      WriteGap(hunk.from, dropGap);
      if (out_.size() > textBegin_ && !lastBlank_) WriteNew({}, {}, Eol());
    }
    for (size_t j = hunk.added; j < hunk.addedEnd; ++j) WriteNew({}, now_[j], Eol());
    // A file that ends with a blank line ends with one again.
    const auto [first, last] = GapBefore(hunk.from);
    if (section && hunk.from == elements_.size() && first < last) WriteNew({}, {}, Eol());
    return section || dropGap;  // the gap before the next element is written already
  }

  // Keys added at the end of a section move up to after its last key line,
  // or after its header and the comments right below it.
  void PlaceNewKeys(std::vector<Hunk>& hunks) const {
    for (size_t h = 0; h < hunks.size(); ++h) {
      Hunk& hunk = hunks[h];
      if (!hunk.PureAdd() || IsHeader(now_[hunk.added])) continue;
      if (hunk.from < elements_.size() && !IsHeader(elements_[hunk.from])) continue;
      const size_t earliest = h > 0 ? hunks[h - 1].to : 0;
      hunk.from = hunk.to = NewKeyPlace(hunk.from, earliest);
    }
  }

  size_t NewKeyPlace(size_t end, size_t earliest) const {
    size_t header = end;
    while (header > earliest && !IsHeader(elements_[header - 1])) {
      --header;
      if (IsKeyLine(elements_[header])) return header + 1;
    }
    // The scan stops at the change before; a key line it changed counts too.
    if (header == earliest && header > 0 && IsKeyLine(elements_[header - 1])) return header;
    if (header == earliest && (header == 0 || !IsHeader(elements_[header - 1]))) return end;
    size_t place = header;
    while (place < end && IsComment(elements_[place]) && GapBefore(place).first == GapBefore(place).second) ++place;
    return place;
  }

  // The line break of new lines, found when one is written.
  View<Char> Eol() {
    if (!eol_) eol_ = CommonEol(whole_, newEol_);
    return *eol_;
  }

  View<Char> whole_;
  View<Char> base_;
  std::span<const View<Char>> now_;
  std::vector<RawLine> raw_;
  View<Char> newEol_;
  std::optional<View<Char>> eol_;
  std::vector<size_t> elementRaw_;  // the raw line of each element
  std::vector<View<Char>> elements_;
  std::deque<std::basic_string<Char>> headers_;  // the elements' views point into it
  std::basic_string<Char>& out_;
  size_t textBegin_;  // where the text starts in out_, after its lead
  bool openLine_ = false;
  bool lastBlank_ = false;
};

}  // namespace

template <class Char>
std::basic_string<Char> NormalHeader(std::basic_string_view<Char> line) {
  const bool commented = line[0] == Char(';');
  const size_t open = line.find(Char('['));
  const size_t close = line.find(Char(']'), open + 1);
  std::basic_string<Char> header(line.substr(0, open + 1));
  if (close == line.npos) return header.append(line.substr(open + 1)).append(1, Char(']'));
  View<Char> trailer = line.substr(close + 1);
  if (!commented)
    while (!trailer.empty() && IsBlank(trailer.back())) trailer.remove_suffix(1);
  return header.append(line.substr(open + 1, close - open)).append(trailer);
}

template <class Char>
std::basic_string<Char> KeptLayoutText(std::basic_string_view<Char> base,
                                       const std::vector<std::basic_string_view<Char>>& now,
                                       std::basic_string_view<Char> newEol, std::basic_string_view<Char> lead) {
  std::basic_string<Char> out;
  out.reserve(lead.size() + base.size() + 64);
  out.append(lead);
  const LayoutWindow window = ChangedWindow<Char>(base, now);
  out.append(base.substr(0, window.start));
  if (window.start < window.end || window.nowBegin < window.nowEnd)
    LayoutWriter<Char>(base, window, now, newEol, out, lead.size()).Write();
  out.append(base.substr(window.end));
  return out;
}

template <class Char>
std::basic_string<Char> KeptLayoutTextComparingAll(std::basic_string_view<Char> base,
                                                   const std::vector<std::basic_string_view<Char>>& now,
                                                   std::basic_string_view<Char> newEol) {
  std::basic_string<Char> out;
  LayoutWriter<Char>(base, {0, base.size(), 0, now.size()}, now, newEol, out, 0).Write();
  return out;
}

template std::string KeptLayoutText(std::string_view, const std::vector<std::string_view>&, std::string_view,
                                    std::string_view);
template std::wstring KeptLayoutText(std::wstring_view, const std::vector<std::wstring_view>&, std::wstring_view,
                                     std::wstring_view);
template std::string KeptLayoutTextComparingAll(std::string_view, const std::vector<std::string_view>&,
                                                std::string_view);
template std::string NormalHeader(std::string_view);
template std::wstring NormalHeader(std::wstring_view);

}  // namespace zv
