#pragma once
// The d family: message boxes.

#include "interpreter/SectionProcessor.h"

namespace zv {

void ProcessDialogSection(SectionCall& call);

}  // namespace zv
