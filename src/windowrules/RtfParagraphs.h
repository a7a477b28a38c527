#pragma once
// Long paragraphs of a rich text cut short. The rich-text box lays out a
// paragraph in time that grows with the square of its length (seconds for
// one of 64 K characters), so a preview shows the start of each paragraph
// and "..." where the rest was.

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// `rtf` with the text of each paragraph (between \par, \sect, \page, \row,
// \cell or a line break after a backslash) beyond `limit` characters left
// out and "..." in its place. Control words, groups and the data of
// destinations (\pict, \fonttbl, \* ...) stay as they are, so what remains is
// the same document, its paragraphs shorter.
std::wstring CutLongRtfParagraphs(std::wstring_view rtf, size_t limit);

}  // namespace zv
