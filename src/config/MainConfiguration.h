#pragma once
// The main configuration: Config.ini in the program folder.

#include <memory>
#include <string>

#include "config/OptionBindings.h"
#include "config/WindowPlacement.h"
#include "config/ZvTypeDefs.h"
#include "foundation/XIniFile.h"
#include "platform/HostContext.h"

namespace zv {

inline constexpr wchar_t kConfigFileName[] = L"Config.ini";

// Reads Config.ini from host.programFolder. A missing file gives every
// default; so does a file that cannot be read, which is then marked
// ConfigurationUnreadable so that it is never overwritten.
std::shared_ptr<TMainSettings> LoadMainSettings(const HostContext& host);

// Every key of [Configuration] read from `doc` (its Mode is set to ReadMode)
// and resolved; IsRussianSpeaking has no answer cached.
TMainConfiguration ReadMainConfiguration(TXIniDocument& doc, const HostContext& host);

// Settings that hold nothing but DefaultDirectory = the program folder, and
// forbid nothing: the context of free presets and presets applied by file.
std::shared_ptr<TMainSettings> NewEmptyMainSettings(const HostContext& host);

// True when LanguageLCID is one of the comma-separated RussianSpeakingLCIDs
// (exact text, entries not trimmed). A true answer is cached in the
// configuration until ReadMainConfiguration or the next language load; a
// false one as long as LanguageLCID stays the same, or until either.
bool IsRussianSpeaking(TMainConfiguration& config);
// Forgets both answers of IsRussianSpeaking.
void ClearRussianSpeakingCache(TMainConfiguration& config);

// Writes the options marked in ChangedOptions (and the forbidden lists when
// edited and not overridden, LastCategory and GUIRectangle always) into
// Config.ini, leaving every other line as it is. Nothing is written when the
// file could not be read at load or cannot be read now.
void SaveMainConfiguration(const HostContext& host, const TMainSettings& settings, const TProgramState& state,
                           const TWindowPlacement& placement);

}  // namespace zv
