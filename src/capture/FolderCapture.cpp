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
      if (!InsideAny(removedFolders, folder)) remove.lines.push_back(target + folder + kSep + L"|");
    for (const auto& [path, state] : before.files)
      if (!after.files.contains(path) && !InsideAny(removedFolders, path)) remove.lines.push_back(target + path + L"|");
    for (const std::wstring& folder : FoldersMissingFrom(after.folders, before.folders))
      create.lines.push_back(target + folder + kSep + L"|");
  }
  for (const auto& [path, state] : after.files) {
    const auto old = before.files.find(path);
    if (old != before.files.end() && old->second.size == state.size && old->second.hash == state.hash) continue;
    preset.copies.push_back({sourceOf(after.path + path, state), data.relative + path});
    copy.lines.push_back(names.Name(data.path + path) + L"|" + target + path);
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
