#pragma once
// The r family: registry values and keys.

#include "interpreter/SectionProcessor.h"

namespace zv {

extern const SectionFamily kRegistryFamily;

}  // namespace zv
