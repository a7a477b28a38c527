#pragma once
// Checks on the built-in RTF texts shared by their tests.

#include <cstdlib>
#include <string>

namespace zv::test {

// Every byte below 0x80: the text survives any 8-bit code page.
inline bool IsSevenBit(const std::string& rtf) {
  for (unsigned char c : rtf)
    if (c >= 0x80) return false;
  return true;
}

// Any \uN escape of a Cyrillic letter.
inline bool HasCyrillic(const std::string& rtf) {
  for (size_t at = rtf.find("\\u"); at != std::string::npos; at = rtf.find("\\u", at + 1)) {
    const int code = std::atoi(rtf.c_str() + at + 2);
    if (code >= 0x400 && code <= 0x4FF) return true;
  }
  return false;
}

}  // namespace zv::test
