#pragma once
// The file commands that turn one state of a watched folder into another:
// removed files and folders deleted, new folders created, added and changed
// files copied from the preset's data folder.

#include <functional>
#include <string>

#include "capture/CapturedPreset.h"
#include "capture/PresetPaths.h"
#include "capture/WatchState.h"

namespace zv {

// Where the bytes of the file at `path` in state `state` can be copied from.
using CopySource = std::function<std::wstring(const std::wstring& path, const FileState& state)>;

// Where a preset keeps the copies of one watch.
struct DataFolder {
  std::wstring path;      // the folder itself, with a separator
  std::wstring relative;  // the same below the preset's data folder
};

// True when file commands can name the real path `path`; else the preset
// gets a note that it is left out, and why.
bool CanName(const std::wstring& path, const PresetPathNamer& names, CapturedPreset& preset);

// What no file command can act on (links, names the file layer cannot
// reach) is left out with a note, and so is everything at or below it.
void AddFolderChanges(const Watch& before, const Watch& after, const PresetPathNamer& names, const DataFolder& data,
                      const CopySource& sourceOf, CapturedPreset& preset);

// A copy of the whole file `path` (in state `state`) put in place: the
// command line and the copy it needs.
void AddWholeFileCopy(const std::wstring& path, const FileState& state, const PresetPathNamer& names,
                      const DataFolder& data, const CopySource& sourceOf, CapturedPreset& preset);
// The file deleted.
void AddFileDeletion(const std::wstring& path, const PresetPathNamer& names, CapturedPreset& preset);

}  // namespace zv
