#pragma once
// The d family: message boxes.

#include "interpreter/SectionProcessor.h"

namespace zv {

extern const SectionFamily kDialogFamily;

}  // namespace zv
