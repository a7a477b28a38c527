#pragma once
// The registry commands that turn one state of a watched key into another:
// keys deleted and created, values written as ".reg" lines, values deleted.

#include <vector>

#include "capture/CapturedPreset.h"
#include "capture/WatchState.h"

namespace zv {

void AddRegistryChanges(const Watch& before, const Watch& after, CapturedPreset& preset);

}  // namespace zv
