#pragma once
// How a captured preset names a path so that it works for another user and
// on another machine: through %APPDATA%, %USERPROFILE% or %HOME% where the
// path lies below one of them, relative to the preset's default folder where
// it lies below that, else as it is. Of several bases the one closest to the
// path wins.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Environment.h"

namespace zv {

class PresetPathNamer {
 public:
  PresetPathNamer(const Environment& env, const std::wstring& defaultFolder);
  std::wstring Name(const std::wstring& path) const;

 private:
  // The text that stands for a folder, and the folder (with a separator).
  std::vector<std::pair<std::wstring, std::wstring>> bases_;
};

// Why a file command could not name the real path `path` as it is, or
// nothing when it can: command lines expand %NAME%, split at "|", read "*"
// and "?" as masks, end at a line break and lose the blanks at either end of
// a field, and on Linux the file layer reads "\" as a separator.
std::optional<std::wstring> WhyFileCommandsCannotName(std::wstring_view path);

// `text` fit for a comment line of a preset: control characters are shown
// as <U+000A>, so that no name ends the line early.
std::wstring Shown(std::wstring_view text);

}  // namespace zv
