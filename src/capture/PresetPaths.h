#pragma once
// How a captured preset names a path so that it works for another user and
// on another machine: through %APPDATA%, %USERPROFILE% or %HOME% where the
// path lies below one of them, relative to the preset's default folder where
// it lies below that, else as it is. Of several bases the one closest to the
// path wins.

#include <string>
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

}  // namespace zv
