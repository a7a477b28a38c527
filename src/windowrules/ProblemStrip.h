#pragma once
// The strip above a preset's description that tells what /check would
// report of it: Apply still runs what it can, so the strip only informs.

#include <span>
#include <string>
#include <vector>

#include "runner/PresetCheck.h"

namespace zv {

inline constexpr size_t kProblemStripLines = 5;

// One line per problem, at most kProblemStripLines, then `more` with its
// "%s" replaced by the number left out. A problem of the preset's own file
// reads "line 12: message"; one of an included file names that file:
// "common.inc, line 3: message". Empty when there is no problem.
std::wstring ProblemStripText(std::span<const TPresetProblem> problems, const std::wstring& presetFile,
                              const std::wstring& more);

}  // namespace zv
