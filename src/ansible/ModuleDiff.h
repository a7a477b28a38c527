#pragma once
// A run's changes as Ansible's "diff": a before/after pair for each changed
// text file, the text report's lines for any other file or folder change,
// and one entry for the registry and processes.

#include <nlohmann/json.hpp>

#include "runner/ChangeReport.h"

namespace zv {

nlohmann::json ModuleDiff(const RunChanges& changes);

}  // namespace zv
