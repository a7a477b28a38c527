#pragma once
// Writing what a capture made, all or nothing: each preset and the copies
// it needs in the folder beside it. Everything is written first into a
// folder of its own beside the first preset and put in place only when all
// of it was written, so a capture that fails leaves nothing behind.

#include <string>
#include <vector>

#include "capture/CapturedPreset.h"
#include "platform/FileSystem.h"

namespace zv {

struct PresetFile {
  std::wstring path;
  std::string text;
  std::wstring dataFolder;  // where its copies go, with a separator
  std::vector<PresetCopy> copies;
};

// Writes `presets` through the folder `staging` (which must not be there
// yet, and is gone afterwards). Gives nothing when every file is in place,
// else a line for each step that failed; when one failed before anything
// was put in place, the last line says that nothing was written.
std::wstring WritePresetFiles(FileSystem& files, const std::wstring& staging, const std::vector<PresetFile>& presets);

}  // namespace zv
