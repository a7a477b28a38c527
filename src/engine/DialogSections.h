#pragma once
// The d family: message boxes.

#include "engine/SectionProcessor.h"

namespace zv {

void ProcessDialogSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
       const std::wstring& defaultDirectory, const std::wstring& defaultFile);

}  // namespace zv
