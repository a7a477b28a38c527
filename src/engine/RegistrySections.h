#pragma once
// The r family: registry values and keys.

#include "engine/SectionProcessor.h"

namespace zv {

void ProcessRegistrySection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
       const std::wstring& defaultDirectory, const std::wstring& defaultFile);

}  // namespace zv
