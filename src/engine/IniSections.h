#pragma once
// The i family (INI files) and the I family (INI files with redirection).

#include "engine/SectionProcessor.h"

namespace zv {

void ProcessIniSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
       const std::wstring& defaultDirectory, const std::wstring& defaultFile);
void ProcessRedirectedIniSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
       const std::wstring& defaultDirectory, const std::wstring& defaultFile);

}  // namespace zv
