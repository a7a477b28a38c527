#pragma once
// The version a program file carries in its version resource.

#include <string>

namespace zv {

// The "FileVersion" text of the U.S. English, code page 1252 block
// (040904E4) of the file's version resource, cut to 255 characters. Empty
// when the file does not exist, has no version resource or no such block.
std::wstring ReadFileVersion(const std::wstring& path);

}  // namespace zv
