#pragma once
// Categories, presets and free presets as records.

#include <memory>
#include <string>
#include <vector>

#include "config/ZvTypeDefs.h"
#include "foundation/XIniFile.h"
#include "platform/HostContext.h"

namespace zv {

// What the window and the listing show: the category folders and the free
// preset files.
struct TCatalogueLists {
  std::vector<std::wstring> CategoryFolders;
  std::vector<std::wstring> FreePresetFiles;
};

// Reads folderPath + "Config.ini" (folderPath ends with a separator). A
// missing or unreadable file gives every default.
std::shared_ptr<TCategoryInfo> LoadCategory(const HostContext& host, const std::wstring& folderPath,
                                            std::shared_ptr<TMainSettings> mainSettings);

// The category of presets applied by file name: empty texts, no action lists,
// and NewEmptyMainSettings.
std::shared_ptr<TCategoryInfo> NewEmptyCategory(const HostContext& host);

// The category of the free presets: NewEmptyCategory with FolderPath = the
// main PresetsDirectory. It also carries the main configuration's language
// (LanguageLCID, RussianSpeakingLCIDs) so free presets show localised names.
std::shared_ptr<TCategoryInfo> NewFreePresetCategory(const HostContext& host, const TMainSettings& mainSettings);

// Reads the preset file's [Configuration] and action lists. A missing or
// unreadable file gives every default.
std::shared_ptr<TPresetInfo> LoadPreset(const HostContext& host, const std::wstring& filePath,
                                        std::shared_ptr<TCategoryInfo> category);

// The localised text of a display key of the document's current section:
// key.<LanguageLCID>, then key.1049 when IsRussianSpeaking, then the plain
// key, then `defaultText`. The first key present wins, even with an empty
// value.
std::wstring ReadLocalized(TXIniDocument& doc, const std::wstring& key, const std::wstring& defaultText,
                           TMainConfiguration& config);

// Full paths of the category folders (each ending with a separator), in
// listing order; empty when PresetsDirectory is missing.
std::vector<std::wstring> ListCategoryFolders(FileSystem& fileSystem, const TMainSettings& settings);
// Full paths of the *.zv files (not folders) in FreePresetsDirectory, in
// listing order; empty when ShowFreePresets is off or the folder is missing.
std::vector<std::wstring> ListFreePresetFiles(FileSystem& fileSystem, const TMainSettings& settings);
// The presets of a category: every *.zv file of its folder whose name does
// not begin with '.', loaded with LoadPreset, in listing order.
std::vector<std::shared_ptr<TPresetInfo>> ListPresetFiles(const HostContext& host,
                                                          const std::shared_ptr<TCategoryInfo>& category);

// Records the preset as the last one used: LastCategory of `mainSettings`
// becomes the category's FolderName, and LastPreset is written into the
// category's Config.ini, but only when that file already exists.
void RememberLastPreset(FileSystem& files, TMainSettings& mainSettings, const TPresetInfo& preset);

}  // namespace zv
