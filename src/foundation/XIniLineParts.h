#pragma once
// What the files of the INI document share: the parts of a line, the
// names of keys as programs compare them, and a new empty section. Only the
// document's own files include it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/XIniFile.h"
#include "platform/Text.h"

namespace zv::xini {

template <class Char>
std::basic_string_view<Char> NamePart(std::basic_string_view<Char> line) {
  return line.substr(0, line.find(Char('=')));
}

inline bool IsBlankUnit(char c) { return static_cast<unsigned char>(c) < 33; }
inline bool IsBlankUnit(wchar_t c) { return IsBlankChar(c); }

template <class Char>
std::basic_string_view<Char> WithoutBlanksAround(std::basic_string_view<Char> text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlankUnit(text[first])) ++first;
  while (last > first && IsBlankUnit(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The name a program reading the file sees in a line: blanks around it do
// not count ("\tfilemode = true" holds the key filemode), as the Windows
// profile functions, git and Python's configparser read it.
template <class Char>
std::basic_string_view<Char> KeyNameOf(std::basic_string_view<Char> line) {
  return WithoutBlanksAround(NamePart(line));
}

// The text after the first "=", or nothing.
template <class Char>
std::basic_string_view<Char> ValuePart(std::basic_string_view<Char> line) {
  const size_t eq = line.find(Char('='));
  return eq == line.npos ? std::basic_string_view<Char>() : line.substr(eq + 1);
}

inline std::wstring KeyLine(const std::wstring& key, std::wstring_view value) {
  std::wstring line;
  line.reserve(key.size() + 1 + value.size());
  return line.append(key).append(1, L'=').append(value);
}


inline wchar_t Unit(char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }
inline wchar_t Unit(wchar_t c) { return c; }

// An ASCII byte is the same character in every 8-bit encoding, and no byte
// of a longer character is ASCII, so ASCII names compare as they are.
inline bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

inline wchar_t Folded(wchar_t c, bool caseSensitive) { return caseSensitive ? c : CharToLower(c); }

// Characters compared one by one, after lower-casing both when not
// caseSensitive: the rule SameTextNoCase follows.
template <class Name>
inline bool SameName(Name name, std::wstring_view key, bool caseSensitive) {
  if (name.size() != key.size()) return false;
  for (size_t k = 0; k < key.size(); ++k)
    if (Folded(Unit(name[k]), caseSensitive) != Folded(key[k], caseSensitive)) return false;
  return true;
}

// Names that SameName finds equal hash the same.
template <class Name>
inline uint64_t NameHash(Name name, bool caseSensitive) {
  uint64_t hash = 14695981039346656037u;
  for (const auto c : name) hash = (hash ^ static_cast<uint32_t>(Folded(Unit(c), caseSensitive))) * 1099511628211u;
  return hash;
}

// A section with one empty Trailer.
inline TXIniSection NewSection(const TXIniText& text, const std::wstring& name) { return TXIniSection(text, name, TLineRef{}); }

}  // namespace zv::xini
