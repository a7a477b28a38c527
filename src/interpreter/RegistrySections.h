#pragma once
// The r family: registry values and keys.

#include "interpreter/SectionProcessor.h"

namespace zv {

void ProcessRegistrySection(SectionCall& call);

}  // namespace zv
