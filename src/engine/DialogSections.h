#pragma once
// The d family: message boxes.

#include "engine/SectionProcessor.h"

namespace zv {

void ProcessDialogSection(SectionCall& call);

}  // namespace zv
