#pragma once
// Applies one preset: six action lists around the preset's own sections.

#include <memory>
#include <string>
#include <string_view>

#include "interpreter/PresetRun.h"

namespace zv {

// Applies the preset with its category's and main settings' action lists, in
// a PresetRun of its own on `services` (the application's journaled services
// when none are given).
void ApplyPreset(AppContext& app, const RunServices& services, std::shared_ptr<TPresetInfo> preset);
void ApplyPreset(AppContext& app, std::shared_ptr<TPresetInfo> preset);

// Runs every line of an action list as a command without body lines.
void RunActions(PresetRun& run, const TStringList& lines, const std::wstring& defaultDirectory,
                const std::wstring& defaultFile);

// Loads the preset file and runs its command sections in file order,
// including sections that "#include" inserts on the way. The run's
// CurrentPreset gets the document for that time.
void ApplyOwnSections(PresetRun& run, const std::wstring& path, const std::wstring& defaultDirectory,
                      const std::wstring& defaultFile);

// The sections of a preset that hold its settings, not commands.
inline constexpr std::wstring_view kSettingsSections[] = {L"Configuration", L"PreActions", L"PostActions",
                                                          L"Aliases"};

// Deletes the first section of each settings name, when present.
void StripConfigurationSections(TXIniDocument& doc);

// A preset file named on the command line: %NAME% expanded, relative to
// the current folder.
std::wstring PresetFilePath(const AppContext& app, std::wstring path);

// Applies a preset file named on the command line: relative to the current
// folder, without a category, main actions or action switches, on `services`.
void ApplyPresetFile(AppContext& app, const RunServices& services, std::wstring path);

}  // namespace zv
