/*
 * Converts text between the system's ANSI code page and UTF-16, and single characters between
 * cases.
 */
#include <windows.h>

#include "platform/Text.h"

namespace zv {

// `out` must have room for bytes.size() characters, and no terminator is written.
size_t AnsiToWide(std::string_view bytes, wchar_t* out) {
  // The conversion call treats a length of 0 as an error, so empty input returns early here and in
  // the functions below.
  if (bytes.empty()) return 0;
  const int size = static_cast<int>(bytes.size());
  return static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, out, size));
}

std::wstring AnsiToWide(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  // The first call only measures; the second fills a string of exactly that length.
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, out.data(), n);
  return out;
}

void AppendAnsi(std::string& out, std::wstring_view text) {
  if (text.empty()) return;
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  // What `out` already holds stays, and the converted bytes start at its old end.
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data() + at, n, nullptr, nullptr);
}

// CharLowerW/CharUpperW map a single character when it is passed in the low
// word of the pointer.
wchar_t CharToLower(wchar_t c) {
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
}

wchar_t CharToUpper(wchar_t c) {
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
}

}  // namespace zv
