#pragma once
// The i family: INI files of other programs.

#include "interpreter/SectionProcessor.h"

namespace zv {

extern const SectionFamily kIniFamily;

// True when every guard line holds in `target` (a section's body lines):
// "name=value" needs the first line starting with name "=" (name compared
// without letter case) to carry exactly that value; a bare name needs some
// line starting with name "="; an empty guard never holds. No guards: true.
bool LinesMatchSection(const TStringList& guards, const TStringList& target);

}  // namespace zv
