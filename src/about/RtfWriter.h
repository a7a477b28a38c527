#pragma once
// Builds the rich text of the About, licence and help views as 7-bit RTF:
// every character outside ASCII is written as a Unicode escape, so the text
// reaches the rich-text control whole whatever the system's code page, and a
// '\', '{' or '}' in a value can never open a control word or a group.

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// A stretch of the text as the view shows it, in UTF-16 units; a paragraph
// mark counts as one.
struct TTextRange {
  size_t Start = 0;
  size_t Length = 0;
  bool operator==(const TTextRange&) const = default;
};

// "{\rtf1\ansi\ansicpg1251": the header every built-in text starts with.
inline constexpr char kRtfHeader[] = "{\\rtf1\\ansi\\ansicpg1251";

class TRtfWriter {
 public:
  // Starts the text with kRtfHeader.
  TRtfWriter();

  // One or more control words written together, e.g. "\\qc\\b\\fs28".
  TRtfWriter& Control(std::string_view words);
  // Shown text: '\n' becomes a paragraph mark and '\t' a tab, '\r' is dropped.
  TRtfWriter& Text(std::wstring_view text);
  TRtfWriter& Par(int count = 1);
  // The whole text so far, with its closing brace.
  std::string Finish();

  // Where the next character of Text will be shown.
  size_t ViewPosition() const { return viewPosition_; }

 private:
  void Delimit();
  void PutCharacter(char32_t c);

  std::string rtf_;
  size_t viewPosition_ = 0;
  // After a control word, text must be parted from it by a blank.
  bool controlOpen_ = false;
};

}  // namespace zv
