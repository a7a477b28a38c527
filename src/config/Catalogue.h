#pragma once
// Categories, presets and free presets as records.

#include <memory>
#include <string>
#include <vector>

#include "config/ZvTypeDefs.h"
#include "platform/HostContext.h"

namespace zv {

// Reads folderPath + "Config.ini" (folderPath ends with a separator).
std::shared_ptr<TCategoryInfo> LoadCategory(const HostContext& host, const std::wstring& folderPath,
                                            std::shared_ptr<TMainSettings> mainSettings);

// The category of free presets and of presets applied by file name.
std::shared_ptr<TCategoryInfo> NewEmptyCategory(const HostContext& host);

std::shared_ptr<TPresetInfo> LoadPreset(const HostContext& host, const std::wstring& filePath,
                                        std::shared_ptr<TCategoryInfo> category);

// Full paths of the category folders (each ending with a separator) and of
// the free preset files, in listing order.
std::vector<std::wstring> ListCategoryFolders(const TMainSettings& settings);
std::vector<std::wstring> ListFreePresetFiles(const TMainSettings& settings);
std::vector<std::shared_ptr<TPresetInfo>> ListPresetFiles(const HostContext& host,
                                                          const std::shared_ptr<TCategoryInfo>& category);

}  // namespace zv
