#pragma once
// The save that keeps a file's layout: the text as it was read, with only
// the lines that changed written anew. Every other unit stays: indentation,
// blank lines, comments, trailing blanks and each line's own line break.

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// `base` is the text as last read or written (without its mark); `now` the
// lines the document holds, in order, as the normalising save writes them
// but without its blank lines: section headers ("[name]trailer",
// ";[name]trailer") and body lines. A line of `base` that is not blank stands
// for the line `now` holds in its normalised form, so lines equal on both
// sides keep their text in `base`. Of the others:
// - a changed line keeps its indentation and its line break;
// - a new key goes after the last key line of its section (not a comment),
//   or, in a section without one, after the header and the comments right
//   below it, so the blank lines and comments leading into the next section
//   stay where they are;
// - a new section goes at the end, after one blank line, and is followed
//   by one when the file ended with a blank line;
// - a removed section takes its blank lines after it along;
// - new lines end with the line break most lines of `base` end with, else
//   with `newEol`.
// The text comes after `lead` (an encoding mark), in the one string the
// save writes.
template <class Char>
std::basic_string<Char> KeptLayoutText(std::basic_string_view<Char> base,
                                       const std::vector<std::basic_string_view<Char>>& now,
                                       std::basic_string_view<Char> newEol, std::basic_string_view<Char> lead = {});

extern template std::string KeptLayoutText(std::string_view, const std::vector<std::string_view>&, std::string_view,
                                           std::string_view);
extern template std::wstring KeptLayoutText(std::wstring_view, const std::vector<std::wstring_view>&,
                                            std::wstring_view, std::wstring_view);

// The same text, with every line of both compared rather than only those
// between the first and the last that differ: what KeptLayoutText must
// write, for the tests.
template <class Char>
std::basic_string<Char> KeptLayoutTextComparingAll(std::basic_string_view<Char> base,
                                                   const std::vector<std::basic_string_view<Char>>& now,
                                                   std::basic_string_view<Char> newEol);

extern template std::string KeptLayoutTextComparingAll(std::string_view, const std::vector<std::string_view>&,
                                                       std::string_view);

// The line a header of `base` (its leading blanks removed, its trailing
// ones kept) stands for, as the normalising save writes it.
template <class Char>
std::basic_string<Char> NormalHeader(std::basic_string_view<Char> line);

}  // namespace zv
