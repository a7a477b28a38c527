#include "about/RtfWriter.h"

#include <cstdint>

namespace zv {
namespace {

// \uN takes a signed 16-bit number; "?" is what readers without Unicode show.
void PutUnicodeEscape(std::string& rtf, uint16_t unit) {
  rtf += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
}

}  // namespace

TRtfWriter::TRtfWriter() : rtf_(kRtfHeader), controlOpen_(true) {}

TRtfWriter& TRtfWriter::Control(std::string_view words) {
  rtf_ += words;
  controlOpen_ = true;
  return *this;
}

TRtfWriter& TRtfWriter::Par(int count) {
  for (int i = 0; i < count; ++i) Control("\\par");
  viewPosition_ += count;
  return *this;
}

TRtfWriter& TRtfWriter::Text(std::wstring_view text) {
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    if (c == L'\n') {
      Par();
    } else if (c == L'\t') {
      Control("\\tab");
      ++viewPosition_;
    } else {
      PutCharacter(static_cast<char32_t>(c));
    }
  }
  return *this;
}

std::string TRtfWriter::Finish() {
  Delimit();
  return rtf_ + "}";
}

void TRtfWriter::Delimit() {
  if (controlOpen_) rtf_ += ' ';
  controlOpen_ = false;
}

void TRtfWriter::PutCharacter(char32_t c) {
  Delimit();
  if (c == U'\\' || c == U'{' || c == U'}') {
    rtf_ += '\\';
    rtf_ += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x7F) {
    rtf_ += static_cast<char>(c);
  } else if (c > 0xFFFF) {
    // Outside the basic plane (only where wchar_t is 32 bits): the view holds
    // it as a surrogate pair, and RTF writes each half on its own.
    const char32_t offset = c - 0x10000;
    PutUnicodeEscape(rtf_, static_cast<uint16_t>(0xD800 + (offset >> 10)));
    PutUnicodeEscape(rtf_, static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
    ++viewPosition_;
  } else {
    PutUnicodeEscape(rtf_, static_cast<uint16_t>(c));
  }
  ++viewPosition_;
}

}  // namespace zv
