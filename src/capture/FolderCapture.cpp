#include "capture/FolderCapture.h"

#include "foundation/PathUtils.h"

namespace zv {
namespace {

// Whether a folder of `removed` holds `path` (so deleting that folder
// deletes it too).
bool InsideAny(const std::set<std::wstring>& folders, const std::wstring& path) {
  for (size_t sep = path.find(kSep); sep != std::wstring::npos; sep = path.find(kSep, sep + 1))
    if (folders.contains(path.substr(0, sep))) return true;
  return false;
}

std::set<std::wstring> FoldersMissingFrom(const std::set<std::wstring>& a, const std::set<std::wstring>& b) {
  std::set<std::wstring> missing;
  for (const std::wstring& folder : a)
    if (!b.contains(folder)) missing.insert(folder);
  return missing;
}

// File lines expand %NAME%, split at "|" and read "*" and "?" as masks: a
// line naming such a file would act on other files.
bool IsWritableName(const std::wstring& path) { return path.find_first_of(L"%|*?") == std::wstring::npos; }

// `path` is the part of `line` below the watched folder `target`.
void AddLine(PresetSection& section, const std::wstring& target, const std::wstring& path, std::wstring line,
             CapturedPreset& preset) {
  if (IsWritableName(path))
    section.lines.push_back(std::move(line));
  else
    preset.notes.push_back(target + path + L" is left out: file commands cannot name it (it holds % | * or ?).");
}

}  // namespace

void AddFolderChanges(const Watch& before, const Watch& after, const PresetPathNamer& names, const DataFolder& data,
                      const CopySource& sourceOf, CapturedPreset& preset) {
  const std::wstring target = names.Name(after.path);
  PresetSection remove{L"fd", {}}, create{L"fe", {}}, copy{L"fC", {}};
  if (before.exists && !after.exists) remove.lines.push_back(target + L"|");
  if (!before.exists && after.exists) create.lines.push_back(target + L"|");
  if (after.exists) {
    const std::set<std::wstring> removedFolders = FoldersMissingFrom(before.folders, after.folders);
    for (const std::wstring& folder : removedFolders)
      if (!InsideAny(removedFolders, folder)) AddLine(remove, target, folder, target + folder + kSep + L"|", preset);
    for (const auto& [path, state] : before.files)
      if (!after.files.contains(path) && !InsideAny(removedFolders, path))
        AddLine(remove, target, path, target + path + L"|", preset);
    for (const std::wstring& folder : FoldersMissingFrom(after.folders, before.folders))
      AddLine(create, target, folder, target + folder + kSep + L"|", preset);
  }
  for (const auto& [path, state] : after.files) {
    const auto old = before.files.find(path);
    if (old != before.files.end() && old->second.size == state.size && old->second.hash == state.hash) continue;
    if (IsWritableName(path)) preset.copies.push_back({sourceOf(after.path + path, state), data.relative + path});
    AddLine(copy, target, path, names.Name(data.path + path) + L"|" + target + path, preset);
  }
  AddSectionIfUsed(preset.sections, std::move(remove));
  AddSectionIfUsed(preset.sections, std::move(create));
  AddSectionIfUsed(preset.sections, std::move(copy));
}

void AddWholeFileCopy(const std::wstring& path, const FileState& state, const PresetPathNamer& names,
                      const DataFolder& data, const CopySource& sourceOf, CapturedPreset& preset) {
  const std::wstring name = LastPathComponent(path);
  preset.copies.push_back({sourceOf(path, state), data.relative + name});
  preset.sections.push_back({L"fC", {names.Name(data.path + name) + L"|" + names.Name(path)}});
}

void AddFileDeletion(const std::wstring& path, const PresetPathNamer& names, CapturedPreset& preset) {
  preset.sections.push_back({L"fd", {names.Name(path) + L"|"}});
}

}  // namespace zv
