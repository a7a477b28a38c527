// The presets of a capture and their copies are written all or nothing: a
// step that fails leaves every file as it was, and no half-written folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "capture/PresetFiles.h"
#include "foundation/PathUtils.h"
#include "wrappers/FileSystemWrapper.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// Fails every copy of one source file.
class FailingCopies : public FileSystemWrapper {
 public:
  // The source is matched as an exact string, so it must be spelled as dir_.Path gives it; any
  // other spelling would let the copy go through and no step would fail.
  FailingCopies(FileSystem& inner, std::wstring source) : FileSystemWrapper(inner), source_(std::move(source)) {}
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) override {
    if (source == source_) return CopyResult::kFailed;
    return FileSystemWrapper::CopySingleFile(source, target, failIfExists);
  }

 private:
  std::wstring source_;
};

// The folder starts with an old out\1\a.txt, which the first preset replaces, and out\keep.txt,
// which no preset names. Old and new contents differ, so a test can tell a replaced file from one
// left alone.
class PresetFilesTest : public testing::Test {
 protected:
  PresetFilesTest() {
    dir_.WriteBytes(L"src\\a.txt", "new a");
    dir_.WriteBytes(L"src\\b.txt", "new b");
    dir_.WriteBytes(L"out\\1\\a.txt", "old a");
    dir_.WriteBytes(L"out\\keep.txt", "kept");
  }

  // Two presets, the first copying two files, the second one.
  std::vector<PresetFile> HostPresets() const {
    std::vector<PresetFile> presets{
        {dir_.Path(L"out.zv"), "forward", dir_.Path(L"out\\"),
         {{dir_.Path(L"src\\a.txt"), L"1\\a.txt"}, {dir_.Path(L"src\\b.txt"), L"1\\sub\\b.txt"}}},
        {dir_.Path(L"out.undo.zv"), "undo", dir_.Path(L"out.undo\\"), {{dir_.Path(L"src\\a.txt"), L"2\\a.txt"}}}};
    // The relative targets are literals with backslashes; they are turned into the host's
    // separator here, so 1\sub\b.txt becomes 1/sub/b.txt where kSep is a slash.
    for (PresetFile& preset : presets)
      for (PresetCopy& copy : preset.copies)
        for (wchar_t& c : copy.relative)
          if (c == L'\\') c = kSep;
    return presets;
  }

  std::wstring Staging() const { return dir_.Path(L"out.zvpart\\"); }

  test::TempDir dir_;
};

TEST_F(PresetFilesTest, EverythingIsPutInPlace) {
  EXPECT_EQ(WritePresetFiles(SystemFileSystem(), Staging(), HostPresets()), L"");
  EXPECT_EQ(dir_.ReadBytes(L"out.zv"), "forward");
  EXPECT_EQ(dir_.ReadBytes(L"out.undo.zv"), "undo");
  EXPECT_EQ(dir_.ReadBytes(L"out\\1\\a.txt"), "new a");
  EXPECT_EQ(dir_.ReadBytes(L"out\\1\\sub\\b.txt"), "new b");
  EXPECT_EQ(dir_.ReadBytes(L"out\\keep.txt"), "kept");
  EXPECT_EQ(dir_.ReadBytes(L"out.undo\\2\\a.txt"), "new a");
  EXPECT_FALSE(dir_.Exists(L"out.zvpart"));
}

TEST_F(PresetFilesTest, AStepThatFailsWritesNothing) {
  // a.txt is a source of both presets, b.txt only the second copy of the first. Each round needs
  // the starting state again, which holds because the round before must have written nothing.
  for (const wchar_t* failing : {L"src\\a.txt", L"src\\b.txt"}) {
    FailingCopies files(SystemFileSystem(), dir_.Path(failing));
    const std::wstring problems = WritePresetFiles(files, Staging(), HostPresets());
    EXPECT_NE(problems.find(L"nothing was written"), std::wstring::npos) << problems;
    EXPECT_FALSE(dir_.Exists(L"out.zv"));
    EXPECT_FALSE(dir_.Exists(L"out.undo.zv"));
    EXPECT_FALSE(dir_.Exists(L"out.undo"));
    EXPECT_FALSE(dir_.Exists(L"out\\1\\sub"));
    EXPECT_EQ(dir_.ReadBytes(L"out\\1\\a.txt"), "old a");
    EXPECT_FALSE(dir_.Exists(L"out.zvpart"));
  }
}

TEST_F(PresetFilesTest, WhatIsInTheWayStopsIt) {
  // A folder already at the staging path may hold someone's files, so it is neither emptied nor
  // reused.
  dir_.WriteBytes(L"out.zvpart\\mine.txt", "a user's file");
  EXPECT_NE(WritePresetFiles(SystemFileSystem(), Staging(), HostPresets()), L"");
  EXPECT_EQ(dir_.ReadBytes(L"out.zvpart\\mine.txt"), "a user's file");
  EXPECT_FALSE(dir_.Exists(L"out.zv"));
  // Without this, the rounds below would fail because of the staging folder and not because of the
  // target under test.
  std::filesystem::remove_all(dir_.Path(L"out.zvpart"));

  // A folder stands where a file has to go, first a copy's target, then the preset itself. Both
  // belong to the second preset, yet the first one's out.zv must not appear either.
  for (const wchar_t* folder : {L"out.undo\\2\\a.txt", L"out.undo.zv"}) {
    dir_.MakeFolder(folder);
    EXPECT_NE(WritePresetFiles(SystemFileSystem(), Staging(), HostPresets()), L"");
    EXPECT_FALSE(dir_.Exists(L"out.zv"));
    EXPECT_FALSE(dir_.Exists(L"out.zvpart"));
    std::filesystem::remove_all(dir_.Path(folder));
  }
}

}  // namespace
}  // namespace zv
