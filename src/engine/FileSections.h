#pragma once
// The f family: copy, move, update, append, delete, create and empty files,
// masks and folder trees. Every outcome is a log line.

#include "engine/SectionProcessor.h"

namespace zv {

// `command` is "f" with an optional operation letter; `rest` holds the
// source and target folder fields. Each line is "source|target" (with a
// letter in the command) or "source|letter|target".
void ProcessFileSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
                        const std::wstring& defaultDirectory, const std::wstring& defaultFile);

}  // namespace zv
