#include "foundation/XIniLayout.h"

#include <algorithm>
#include <array>
#include <deque>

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

template <class Char>
std::vector<RawLine> SplitRawLines(View<Char> text) {
  std::vector<RawLine> lines;
  size_t p = 0;
  while (p < text.size()) {
    RawLine line{p, p, p, p, p};
    while (line.eol < text.size() && text[line.eol] != Char('\r') && text[line.eol] != Char('\n')) ++line.eol;
    line.next = line.eol;
    if (line.next < text.size() && text[line.next++] == Char('\r') && line.next < text.size() &&
        text[line.next] == Char('\n'))
      ++line.next;
    line.content = line.start;
    while (line.content < line.eol && IsBlank(text[line.content])) ++line.content;
    line.contentEnd = line.eol;
    while (line.contentEnd > line.content && IsBlank(text[line.contentEnd - 1])) --line.contentEnd;
    lines.push_back(line);
    p = line.next;
  }
  return lines;
}

// The line break most lines end with: CR LF, LF or CR; `fallback` when no
// line ends with one.
template <class Char>
View<Char> CommonEol(View<Char> text, const std::vector<RawLine>& lines, View<Char> fallback) {
  std::array<size_t, 3> counts{};
  static constexpr Char kCrLf[] = {Char('\r'), Char('\n'), Char(0)};
  for (const RawLine& line : lines) {
    const size_t size = line.next - line.eol;
    if (size == 2)
      ++counts[0];
    else if (size == 1)
      ++counts[text[line.eol] == Char('\n') ? 1 : 2];
  }
  const size_t best = static_cast<size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  if (counts[best] == 0) return fallback;
  return View<Char>(kCrLf + (best == 1 ? 1 : 0), best == 0 ? 2 : 1);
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

template <class Char>
class LayoutWriter {
 public:
  LayoutWriter(View<Char> base, const std::vector<View<Char>>& now, View<Char> newEol)
      : base_(base), now_(now), raw_(SplitRawLines(base)), eol_(CommonEol(base, raw_, newEol)) {
    for (size_t r = 0; r < raw_.size(); ++r)
      if (!raw_[r].Blank()) {
        elementRaw_.push_back(r);
        elements_.push_back(ElementText(r));
      }
  }

  std::basic_string<Char> Write() {
    std::vector<Hunk> hunks = HunksOf(Edits());
    PlaceNewKeys(hunks);
    out_.reserve(base_.size() + 64);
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
    return std::move(out_);
  }

 private:
  // The lines alike at the start and at the end are left out of the search
  // for the shortest edits: a save that changed a few lines of a large file
  // compares the rest once.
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
    if (openLine_) out_.append(eol_);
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
    for (size_t j = hunk.added + paired; j < hunk.addedEnd; ++j) WriteNew({}, now_[j], eol_);
    return inRemovedSection;
  }

  // New lines go before the blank lines in front of the next element; a new
  // section after them, one blank line away from what is above it.
  bool WriteAdded(const Hunk& hunk, bool dropGap) {
    const bool section = IsHeader(now_[hunk.added]);
    if (section) {
      WriteGap(hunk.from, dropGap);
      if (!out_.empty() && !lastBlank_) WriteNew({}, {}, eol_);
    }
    for (size_t j = hunk.added; j < hunk.addedEnd; ++j) WriteNew({}, now_[j], eol_);
    // A file that ends with a blank line ends with one again.
    const auto [first, last] = GapBefore(hunk.from);
    if (section && hunk.from == elements_.size() && first < last) WriteNew({}, {}, eol_);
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

  View<Char> base_;
  const std::vector<View<Char>>& now_;
  std::vector<RawLine> raw_;
  View<Char> eol_;
  std::vector<size_t> elementRaw_;  // the raw line of each element
  std::vector<View<Char>> elements_;
  std::deque<std::basic_string<Char>> headers_;  // the elements' views point into it
  std::basic_string<Char> out_;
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
                                       std::basic_string_view<Char> newEol) {
  return LayoutWriter<Char>(base, now, newEol).Write();
}

template std::string KeptLayoutText(std::string_view, const std::vector<std::string_view>&, std::string_view);
template std::wstring KeptLayoutText(std::wstring_view, const std::vector<std::wstring_view>&, std::wstring_view);
template std::string NormalHeader(std::string_view);
template std::wstring NormalHeader(std::wstring_view);

}  // namespace zv
