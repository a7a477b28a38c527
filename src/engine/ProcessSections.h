#pragma once
// The p family: programs and the shell.

#include "engine/SectionProcessor.h"

namespace zv {

void ProcessProcessSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
       const std::wstring& defaultDirectory, const std::wstring& defaultFile);

}  // namespace zv
