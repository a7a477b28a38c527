// The version reader against the test program itself, which carries the
// same resource script as zarvo.exe.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/ZarvoVersion.h"
#include "support/TempDir.h"
#include "ui/FileVersionUnit.h"

namespace zv {
namespace {

std::wstring OwnProgramPath() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, length);
}

TEST(FileVersionUnitTest, OwnProgramCarriesTheProjectVersion) {
  EXPECT_EQ(ReadFileVersion(OwnProgramPath()), ZARVO_VERSION_WIDE);
}

TEST(FileVersionUnitTest, FilesWithoutAVersionGiveEmptyText) {
  test::TempDir dir;
  dir.WriteText(L"plain.exe", L"not a program");
  dir.MakeFolder(L"folder.exe");
  for (const std::wstring& path : {dir.Path(L"plain.exe"), dir.Path(L"missing.exe"), dir.Path(L"folder.exe")}) {
    EXPECT_EQ(ReadFileVersion(path), L"") << path;
  }
}

}  // namespace
}  // namespace zv
