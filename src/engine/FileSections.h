#pragma once
// The f family: files and folders.

#include "engine/SectionProcessor.h"

namespace zv {

void ProcessFileSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
       const std::wstring& defaultDirectory, const std::wstring& defaultFile);

}  // namespace zv
