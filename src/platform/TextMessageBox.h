#pragma once
// A message box drawn as text, for hosts without a window system: the
// caption, the text and the buttons with the default one marked, and a prompt
// that takes a button's name or its first letter.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zv {

// The buttons of a kMb style, in the order the box shows them.
std::vector<std::wstring> MessageBoxButtons(uint32_t style);
// The index of the default button (the first when the style names a button
// the set does not have).
size_t MessageBoxDefaultButton(uint32_t style);

// The box as lines of text. Control characters of `text` and `caption`
// become '?', so a preset cannot send escape sequences to the terminal.
std::wstring FormatMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style);

// The index of the button `answer` names (its name or first letter, without
// letter case, blanks around it ignored; empty: the default button), or -1.
int ButtonOfAnswer(const std::wstring& answer, uint32_t style);

// Writes the box to `out`. When `interactive`, asks on `out` and reads lines
// from `in` until one names a button or the input ends; otherwise tells that
// the default button is taken.
void RunTextMessageBox(std::FILE* in, std::FILE* out, bool interactive, const std::wstring& text,
                       const std::wstring& caption, uint32_t style);

}  // namespace zv
