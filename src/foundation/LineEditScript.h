#pragma once
// Edit scripts between two lists of lines: which lines stay, which go and
// which come, in order.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

enum class EditKind : uint8_t { kSame, kRemove, kAdd };

struct LineEdit {
  EditKind kind;
  size_t beforeLine;  // index into before (kSame, kRemove; where an added line
                      // goes)
  size_t afterLine;   // index into after (kSame, kAdd; where a removed line was)
};

// The shortest script, for short lists: its cost grows with the square of
// the changes, and past 1,024 changes every line is shown as replaced.
template <class Line>
std::vector<LineEdit> ShortestLineEdits(const std::vector<Line>& before, const std::vector<Line>& after);

// The script of two whole texts: lines found once in each and in the same
// order on both sides split it into stretches, each given its shortest
// script, so that many changes spread through a long text stay cheap.
template <class Line>
std::vector<LineEdit> AnchoredLineEdits(const std::vector<Line>& before, const std::vector<Line>& after);

extern template std::vector<LineEdit> ShortestLineEdits(const std::vector<std::string_view>&,
                                                        const std::vector<std::string_view>&);
extern template std::vector<LineEdit> ShortestLineEdits(const std::vector<std::wstring_view>&,
                                                        const std::vector<std::wstring_view>&);
extern template std::vector<LineEdit> AnchoredLineEdits(const std::vector<std::string_view>&,
                                                        const std::vector<std::string_view>&);
extern template std::vector<LineEdit> AnchoredLineEdits(const std::vector<std::wstring_view>&,
                                                        const std::vector<std::wstring_view>&);

}  // namespace zv
