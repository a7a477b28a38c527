/*
 * Writes presets and their copies in two passes, so that a failure while gathering them leaves the
 * targets untouched. The first pass puts everything into a staging folder and stops at the first
 * preset with a problem; the second runs only if there was none, and moves or copies the parts to
 * their targets. Both passes add their messages to one string, which comes back empty when both
 * succeeded.
 */
#include "capture/PresetFiles.h"

#include "interpreter/FolderTrees.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// Where the file of preset `n` (counted from 1) and its copies are written
// first.
struct StagedPreset {
  std::wstring preset;
  std::wstring copies;  // with a separator
};

class PresetWriter {
 public:
  PresetWriter(FileSystem& files, const std::wstring& staging, const std::vector<PresetFile>& presets)
      : files_(files), staging_(staging), presets_(presets) {}

  std::wstring Run() {
    // Run ends by deleting the whole staging tree, so it must not start on one that already holds
    // something; this return comes before that deletion.
    if (files_.FolderExists(staging_) || files_.FileExists(staging_))
      return L"zarvo: " + staging_ + L" is in the way (a capture that was stopped leaves it): remove it and capture again\n";
    if (!CreateFolderPath(files_, staging_)) problems_ += L"zarvo: cannot create " + staging_ + L"\n";
    for (size_t n = 0; n < presets_.size() && problems_.empty(); ++n) Stage(presets_[n], Staged(n));
    if (problems_.empty()) {
      for (size_t n = 0; n < presets_.size(); ++n) PutInPlace(presets_[n], Staged(n));
    } else {
      problems_ += L"zarvo: nothing was written\n";
    }
    DeleteFolderTree(files_, staging_, true, false, true);
    return problems_;
  }

 private:
  StagedPreset Staged(size_t n) const {
    // `staging_` must end with a separator: with "C:\out\tmp\" the first preset (n = 0) gets
    // "C:\out\tmp\1.zv" and the copies folder "C:\out\tmp\1\".
    const std::wstring name = staging_ + IntToStr(static_cast<int64_t>(n + 1));
    return {name + L".zv", name + kSep};
  }

  // A folder where a file goes would stop it only once others are in place.
  bool FreeForAFile(const std::wstring& target) {
    if (!files_.FolderExists(target)) return true;
    problems_ += L"zarvo: a folder stands where " + target + L" goes\n";
    return false;
  }

  void Stage(const PresetFile& preset, const StagedPreset& staged) {
    for (const PresetCopy& copy : preset.copies) {
      const std::wstring part = staged.copies + copy.relative;
      if (!FreeForAFile(preset.dataFolder + copy.relative)) return;
      if (!CopyFileMakingPath(files_, copy.source, part, true)) {
        problems_ += L"zarvo: cannot copy " + copy.source + L" to " + part + L"\n";
        return;
      }
    }
    if (FreeForAFile(preset.path) && !files_.WriteFileAtomic(staged.preset, preset.text))
      problems_ += L"zarvo: cannot write " + staged.preset + L"\n";
  }

  void PutInPlace(const PresetFile& preset, const StagedPreset& staged) {
    for (const PresetCopy& copy : preset.copies)
      Put(staged.copies + copy.relative, preset.dataFolder + copy.relative);
    // The preset goes last, after its copies have been tried. A failed Put is only noted, so the
    // remaining files are still put in place.
    Put(staged.preset, preset.path);
  }

  // A rename where the target is new, else a copy that replaces it whole.
  void Put(const std::wstring& part, const std::wstring& target) {
    // The folder must exist before either attempt; if it cannot be created, neither is made.
    if (!CreateFolderPath(files_, FolderOfPath(target)) ||
        !(files_.MoveSingleFile(part, target) || files_.CopySingleFile(part, target, false) == CopyResult::kCopied))
      problems_ += L"zarvo: cannot put " + target + L" in place\n";
  }

  FileSystem& files_;
  const std::wstring& staging_;
  const std::vector<PresetFile>& presets_;
  std::wstring problems_;
};

}  // namespace

std::wstring WritePresetFiles(FileSystem& files, const std::wstring& staging, const std::vector<PresetFile>& presets) {
  return PresetWriter(files, staging, presets).Run();
}

}  // namespace zv
