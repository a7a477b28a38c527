#pragma once
// Opening the program's own configuration files (Config.ini, preset files)
// for reading.

#include <memory>
#include <string>

#include "foundation/XIniFile.h"

namespace zv {

// The document of `path` in ReadMode, never saved by its release. A missing
// file gives an empty document; so does a file that exists but cannot be
// read, which sets *unreadable when given.
std::unique_ptr<TXIniDocument> OpenConfigForReading(FileSystem& files, const std::wstring& path,
                                                    bool* unreadable = nullptr);

// Copies of the body lines of `section` (comments included); empty when the
// section is missing.
TStringList ReadActionList(TXIniDocument& doc, const std::wstring& section);

}  // namespace zv
