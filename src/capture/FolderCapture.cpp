#include "capture/FolderCapture.h"

#include "foundation/PathUtils.h"

namespace zv {
namespace {

// Whether one of `folders` holds `path` (so deleting that folder deletes it
// too, and what is left out of a capture leaves it out too).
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

// The commands of one watched folder, from one state to another.
class FolderChanges {
 public:
  FolderChanges(const Watch& before, const Watch& after, const PresetPathNamer& names, const DataFolder& data,
                const CopySource& sourceOf, CapturedPreset& preset)
      : before_(before), after_(after), names_(names), data_(data), sourceOf_(sourceOf), preset_(preset),
        target_(names.Name(after.path)) {}

  void Run() {
    if (!CanName(after_.path, names_, preset_)) return;
    NoteSkipped();
    if (before_.exists && !after_.exists) remove_.lines.push_back(target_ + L"|");
    if (!before_.exists && after_.exists) create_.lines.push_back(target_ + L"|");
    if (after_.exists) AddRemovedAndCreated();
    AddCopies();
    AddSectionIfUsed(preset_.sections, std::move(remove_));
    AddSectionIfUsed(preset_.sections, std::move(create_));
    AddSectionIfUsed(preset_.sections, std::move(copy_));
  }

 private:
  // What no file command can act on is left out, and so is everything at
  // or below it. A link that is one in both states changed nothing that can
  // be seen; one in only one state is named (no command can make it again,
  // and one acting on its path would act on what it points to), and so is
  // every name a command cannot name at all.
  void NoteSkipped() {
    for (const auto& [one, other] : {std::pair(&before_, &after_), std::pair(&after_, &before_)})
      for (const std::wstring& path : one->skipped) {
        skipped_.insert(path);
        if (other->skipped.contains(path) && one == &after_) continue;
        if (Nameable(path) && !other->skipped.contains(path))
          preset_.notes.push_back(Shown(target_ + path) +
                                  L" is left out: it is or was a symbolic link, which file commands cannot make.");
      }
  }

  bool Nameable(const std::wstring& path) { return CanName(after_.path + path, names_, preset_); }

  // `path` gets a command: it lies at or below nothing skipped and can be named.
  bool Takes(const std::wstring& path) {
    if (skipped_.contains(path) || InsideAny(skipped_, path)) return false;
    return Nameable(path);
  }

  void AddRemovedAndCreated() {
    const std::set<std::wstring> removedFolders = FoldersMissingFrom(before_.folders, after_.folders);
    for (const std::wstring& folder : removedFolders)
      if (!InsideAny(removedFolders, folder) && Takes(folder)) remove_.lines.push_back(target_ + folder + kSep + L"|");
    for (const auto& [path, state] : before_.files)
      if (!after_.files.contains(path) && !InsideAny(removedFolders, path) && Takes(path))
        remove_.lines.push_back(target_ + path + L"|");
    for (const std::wstring& folder : FoldersMissingFrom(after_.folders, before_.folders))
      if (Takes(folder)) create_.lines.push_back(target_ + folder + kSep + L"|");
  }

  void AddCopies() {
    for (const auto& [path, state] : after_.files) {
      const auto old = before_.files.find(path);
      if (old != before_.files.end() && old->second.size == state.size && old->second.hash == state.hash) continue;
      if (!Takes(path)) continue;
      preset_.copies.push_back({sourceOf_(after_.path + path, state), data_.relative + path});
      copy_.lines.push_back(names_.Name(data_.path + path) + L"|" + target_ + path);
    }
  }

  const Watch& before_;
  const Watch& after_;
  const PresetPathNamer& names_;
  const DataFolder& data_;
  const CopySource& sourceOf_;
  CapturedPreset& preset_;
  const std::wstring target_;
  std::set<std::wstring> skipped_;
  PresetSection remove_{L"fd", {}}, create_{L"fe", {}}, copy_{L"fC", {}};
};

}  // namespace

bool CanName(const std::wstring& path, const PresetPathNamer& names, CapturedPreset& preset) {
  const std::optional<std::wstring> why = WhyFileCommandsCannotName(path);
  if (why) preset.notes.push_back(Shown(names.Name(path)) + L" is left out: file commands cannot name it (" + *why + L").");
  return !why;
}

void AddFolderChanges(const Watch& before, const Watch& after, const PresetPathNamer& names, const DataFolder& data,
                      const CopySource& sourceOf, CapturedPreset& preset) {
  FolderChanges(before, after, names, data, sourceOf, preset).Run();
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
