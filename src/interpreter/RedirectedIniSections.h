#pragma once
// The I family: the i family's operations on the file that a section's
// redirection keys choose (RedirectSection, AlternateUserIni), and the name
// swap IN.

#include "interpreter/SectionProcessor.h"

namespace zv {

extern const SectionFamily kRedirectedIniFamily;

}  // namespace zv
