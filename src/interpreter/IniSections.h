#pragma once
// The i family (INI files of other programs) and the I family (the same
// operations on the file a section's redirection keys choose, plus the name
// swap IN).

#include "interpreter/SectionProcessor.h"

namespace zv {

void ProcessIniSection(SectionCall& call);
void ProcessRedirectedIniSection(SectionCall& call);

// True when every guard line holds in `target` (a section's body lines):
// "name=value" needs the first line starting with name "=" (name compared
// without letter case) to carry exactly that value; a bare name needs some
// line starting with name "="; an empty guard never holds. No guards: true.
bool LinesMatchSection(const TStringList& guards, const TStringList& target);

}  // namespace zv
