#pragma once
// The .reg export format that "reg import" reads: the line "Windows Registry
// Editor Version 5.00", then [key] lines each followed by its values
// ("name"= or @= with string, dword:, hex: or hex(N): data; hex data may go
// on over lines ending with ",\"). Files are UTF-16LE with a mark and CR LF.

#include <string>
#include <string_view>

#include "platform/regstore/RegHive.h"

namespace zv {

// The first line of every .reg file.
inline constexpr std::wstring_view kRegFileHeader = L"Windows Registry Editor Version 5.00";

// Reads a whole file (UTF-16LE with a mark, or UTF-8) into `hive`. An empty
// file is an empty registry. Blank lines and ";" comments are skipped; "[-key]" and "name"=- delete, as on
// import. False when any line is not understood or a key lies deeper than
// Windows allows: such a file is not ours to rewrite.
bool ParseRegFile(std::string_view bytes, RegHive& hive);

// The whole file for `hive`: every key that exists (a predefined key only
// when it holds values), sub-keys after their parent, a blank line after
// each key. Strings that hold control characters or no terminating zero are
// written as hex(1) so that they come back byte for byte.
std::string FormatRegFile(const RegHive& hive);

// One value as the file writes it ("name"=data or @=data, long hex data
// going on over lines), with its line break.
std::wstring FormatRegValueLine(const std::wstring& name, const RegistryValue& value);

// One value as a single line without its line break (long hex data not
// broken), and back: names keep their escapes, so nothing is lost. False
// when the line is not one value line of a registry file.
std::wstring RegValueLine(const std::wstring& name, const RegistryValue& value);
bool ParseRegValueLine(std::wstring_view line, std::wstring& name, RegistryValue& value);

}  // namespace zv
