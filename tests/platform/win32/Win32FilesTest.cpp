// Windows files the engine must never damage: devices named as files, hard
// links, temporary files left by a save that was killed.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/HostFiles.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// A device is never opened as a file: a console would wait for input and
// NUL would swallow a save that reports success.
TEST(Win32Files, DevicesAreRefusedAsFiles) {
  test::TempDir dir;
  dir.WriteBytes(L"plain.ini", "[A]\r\n");
  const std::wstring plain = dir.Path(L"plain.ini");
  const std::vector<std::wstring> devices = {L"NUL",          L"con",           dir.Path(L"NUL"),
                                             dir.Path(L"aux.ini"), dir.Path(L"COM1"), dir.Path(L"lpt9.txt"),
                                             L"\\\\.\\NUL",    L"\\\\.\\pipe\\zarvo-test", L"CONIN$"};
  for (const std::wstring& device : devices) {
    const std::string name(device.begin(), device.end());
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(device, bytes), ReadResult::kUnreadable) << name;
    EXPECT_FALSE(WriteFileAtomic(device, "[A]\r\n")) << name;
    EXPECT_EQ(CopySingleFile(plain, device, false), CopyResult::kFailed) << name;
    EXPECT_EQ(CopySingleFile(device, dir.Path(L"copy.ini"), false), CopyResult::kFailed) << name;
    EXPECT_FALSE(AppendFileContents(device, plain, true)) << name;
    EXPECT_FALSE(AppendFileContents(plain, device, true)) << name;
    EXPECT_FALSE(CreateEmptyFile(device, true)) << name;
    EXPECT_FALSE(IsPlainFile(device)) << name;
  }
  EXPECT_FALSE(dir.Exists(L"copy.ini"));
  EXPECT_EQ(dir.ReadBytes(L"plain.ini"), "[A]\r\n");
  // Names that only begin like a device are files.
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"console.ini"), "x"));
  EXPECT_EQ(dir.ReadBytes(L"console.ini"), "x");
  EXPECT_TRUE(IsPlainFile(dir.Path(L"console.ini")));
}

// Saves and copies onto a file with a second name change both names.
TEST(Win32Files, HardLinksKeepTheirOtherNames) {
  test::TempDir dir;
  dir.WriteBytes(L"source.ini", "copied");
  dir.WriteBytes(L"real.ini", "old");
  ASSERT_TRUE(CreateHardLinkW(dir.Path(L"other.ini").c_str(), dir.Path(L"real.ini").c_str(), nullptr));
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"real.ini"), "saved"));
  EXPECT_EQ(dir.ReadBytes(L"other.ini"), "saved");
  ASSERT_EQ(CopySingleFile(dir.Path(L"source.ini"), dir.Path(L"other.ini"), false), CopyResult::kCopied);
  EXPECT_EQ(dir.ReadBytes(L"real.ini"), "copied");
  EXPECT_EQ(IdentityOf(dir.Path(L"real.ini")), IdentityOf(dir.Path(L"other.ini")));

  const WriteFaults faults{3, false};
  EXPECT_FALSE(NewFaultySystemFileSystem(faults)->WriteFileAtomic(dir.Path(L"real.ini"), "cut short"));
  EXPECT_EQ(dir.ReadBytes(L"other.ini"), "copied");
  EXPECT_EQ(ListFolder(SystemFileSystem(), dir.path()).size(), 3u) << "no backup is left";
}

// The temporary file of a process that is gone is removed by the next save
// of its target; that of a live process (a save under way) is not.
TEST(Win32Files, TheNextSaveRemovesTemporaryFilesOfDeadProcesses) {
  test::TempDir dir;
  const std::wstring dead = L"t.ini.zvtmp-4000000-123";
  const std::wstring live = L"t.ini.zvtmp-" + std::to_wstring(GetCurrentProcessId()) + L"-123";
  const std::wstring other = L"u.ini.zvtmp-4000000-123";
  for (const std::wstring& name : {dead, live, other}) dir.WriteBytes(name, "half");
  ASSERT_TRUE(WriteFileAtomic(dir.Path(L"t.ini"), "[A]\r\n"));
  EXPECT_FALSE(dir.Exists(dead));
  EXPECT_TRUE(dir.Exists(live));
  EXPECT_TRUE(dir.Exists(other));
}

}  // namespace
}  // namespace zv
