#pragma once
// One application of a preset: the services built for it, the preset, its
// document while its own sections run, the section being run, the progress
// step of a section header and the stretches "#include" inserted.
// ApplyPreset owns one per preset, so nothing of a run outlives it in the
// program-wide context.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "interpreter/RunServices.h"
#include "platform/FileSystem.h"

namespace zv {

// A file named by an "#include", the preset itself, or a preset's folder:
// the path as resolved and what makes it that file or folder on disk
// (nothing when the file system gives none, or nothing is there).
struct IncludeFile {
  std::wstring path;
  std::optional<FileIdentity> identity;
};

class PresetRun {
 public:
  // `preset` may be null: commands then run with no preset around them.
  PresetRun(AppContext& application, const RunServices& services, std::shared_ptr<TPresetInfo> preset = nullptr)
      : app(application), CurrentPreset(std::move(preset)), services_(services) {}
  // A run on the application's journaled services, as they are when each
  // command runs.
  explicit PresetRun(AppContext& application, std::shared_ptr<TPresetInfo> preset = nullptr)
      : app(application), CurrentPreset(std::move(preset)) {}
  PresetRun(const PresetRun&) = delete;
  PresetRun& operator=(const PresetRun&) = delete;

  AppContext& app;
  std::shared_ptr<TPresetInfo> CurrentPreset;
  int32_t CurrentPresetSection = 0;
  int32_t SectionProgressStep = 0;

  // Which file each stretch of sections that "#include" inserted into
  // PresetDocument came from, so a file never includes itself, directly or
  // through others, whatever spelling of its path it uses.
  struct IncludedRange {
    int32_t first = 0;
    int32_t last = 0;
    IncludeFile file;
  };
  std::vector<IncludedRange> IncludedRanges;

  // The preset file's document while its own sections run; empty otherwise.
  std::unique_ptr<TXIniDocument> Document;
  TXIniDocument* PresetDocument() const { return Document.get(); }

  // The services the run calls.
  RunServices Services() const { return services_ ? *services_ : JournaledServices(app); }
  FileSystem& Files() const { return *Services().files; }

 private:
  const std::optional<RunServices> services_;
};

}  // namespace zv
