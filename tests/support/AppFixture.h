#pragma once
// An application pointed at a fresh temporary program folder, with a
// recorded log, a clock that does not really wait and a run without a preset
// for single commands.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interpreter/PresetRun.h"
#include "foundation/PathUtils.h"
#include "support/Fakes.h"
#include "support/LogRecorder.h"
#include "support/TempDir.h"

namespace zv::test {

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() : host_{dir_.path(), dir_.path(), &env_}, app_(host_), log_(app_.Progress) {
    app_.Services.clock = &clock_;
  }

  // A category record named `folderName` under the program folder, running
  // under the application's MainSettings, built without reading any file.
  std::shared_ptr<TCategoryInfo> MakeCategory(const std::wstring& folderName = L"Cat") {
    auto category = std::make_shared<TCategoryInfo>();
    category->FolderName = folderName;
    category->FolderPath = IncludeTrailingSeparator(dir_.Path(folderName));
    category->MainSettings = app_.MainSettings;
    category->Configuration.DefaultDirectory = dir_.path();
    return category;
  }

  // Writes `content` to `relativePath` and makes a preset record for it.
  std::shared_ptr<TPresetInfo> MakePreset(const std::wstring& relativePath, const std::wstring& content,
                                          std::shared_ptr<TCategoryInfo> category = nullptr) {
    dir_.WriteText(relativePath, content);
    auto preset = std::make_shared<TPresetInfo>();
    preset->FilePath = dir_.Path(relativePath);
    preset->FileName = preset->FilePath.substr(preset->FilePath.find_last_of(L"\\/") + 1);
    preset->Category = category ? category : MakeCategory();
    preset->Configuration.DefaultDirectory = dir_.path();
    return preset;
  }

  TempDir dir_;
  MapEnvironment env_;
  HostContext host_;
  AppContext app_;
  PresetRun run_{app_};
  LogRecorder log_;
  FakeClock clock_;
};

}  // namespace zv::test
