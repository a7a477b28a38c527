#pragma once
// The single entry point of every command: section headers, directives, the
// forbidden test and the dispatch to the command families.

#include <string>

#include "engine/AppContext.h"

namespace zv {

// Runs one command. `name` is the section name as written (or one line of an
// action list); `lines` its body lines; relative paths resolve against
// `defaultDirectory` (ends with a separator); `defaultFile` stands in for an
// empty file field. Problems become log lines; nothing is thrown.
void ProcessSection(AppContext& app, const std::wstring& name, const TStringList& lines,
                    const std::wstring& defaultDirectory, const std::wstring& defaultFile);

// A command family: receives the section command, the rest of the name after
// it (the argument fields), the lines and the two defaults.
using FamilyHandler = void (*)(AppContext& app, const std::wstring& command, std::wstring rest,
                               const TStringList& lines, const std::wstring& defaultDirectory,
                               const std::wstring& defaultFile);

// Cuts the next "|"-separated argument field off `rest`.
std::wstring CutField(std::wstring& rest);

// The file field of the i, I and p families: cuts it off `rest`, expands
// %NAME%, puts defaultDirectory in front of a relative path, or takes
// defaultFile when the field is empty. Logs message 7 and returns false when
// both are empty.
bool CutFileField(AppContext& app, std::wstring& rest, const std::wstring& defaultDirectory,
                  const std::wstring& defaultFile, std::wstring& file);

}  // namespace zv
