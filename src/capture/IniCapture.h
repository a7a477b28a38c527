#pragma once
// The INI commands that turn one version of an INI file into another: keys
// added, changed (set in place), removed, commented out or in; sections
// added, removed, renamed, commented out or in. Grouped per section in the
// order of the newer file.

#include <optional>
#include <string>
#include <vector>

#include "capture/CapturedPreset.h"
#include "interpreter/AppContext.h"

namespace zv {

enum class IniDetail {
  kKeys,             // each key changed on its own: "im", "id", "ic"
  kRewriteSections,  // a changed section of keys alone rewritten whole with "iM", which sets their order too
};

// The sections that turn the text `before` (nothing: no file) into `after`
// for the file that the preset names `field`.
std::vector<PresetSection> IniChangeSections(const std::optional<std::string>& before, const std::string& after,
                                             const std::wstring& field, IniDetail detail = IniDetail::kKeys);

// Runs `sections` as a preset would, with `defaultFolder` as its default
// folder, on a file system in memory holding only `before` at `path` (no
// file for nothing), and tells whether the file comes out as `after`, byte
// for byte.
bool ReplayGives(const AppContext& app, const std::wstring& path, const std::optional<std::string>& before,
                 const std::string& after, const std::vector<PresetSection>& sections,
                 const std::wstring& defaultFolder);

}  // namespace zv
