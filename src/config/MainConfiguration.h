#pragma once
// The main configuration: Config.ini in the program folder.

#include <memory>

#include "config/ZvTypeDefs.h"
#include "platform/HostContext.h"

namespace zv {

// Reads Config.ini from host.programFolder. A missing or unreadable file
// gives every default.
std::shared_ptr<TMainSettings> LoadMainSettings(const HostContext& host);

// Settings that hold nothing but DefaultDirectory = the program folder, and
// forbid nothing: the context of free presets and presets applied by file.
std::shared_ptr<TMainSettings> NewEmptyMainSettings(const HostContext& host);

}  // namespace zv
